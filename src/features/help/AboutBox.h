#pragma once

#include <QDialog>

class QLabel;
class QLocale;
class QPushButton;

// "Version 5.05" and "Build 5.050", in the active language and with the
// locale's decimal separator.
QString AboutVersionText(const QLocale &locale);
QString AboutBuildText(const QLocale &locale);

// The about box: the program's name, version and build, the maker's notice
// and web address.
class AboutBox final : public QDialog
{
    Q_OBJECT
public:
    explicit AboutBox(QWidget *parent = nullptr);

    QLabel *Image1 = nullptr;
    QLabel *ProductName = nullptr;
    QLabel *Version = nullptr;
    QLabel *lblBuild = nullptr;
    QLabel *Copyright = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblResFree = nullptr;
    QLabel *Label2 = nullptr;
    QPushButton *OKButton = nullptr;

    // The web address: opens the maker's page after asking.
    void Image2Click();
    // A double-click on the picture shows the credit line.
    void ProgramIconDblClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};
