#pragma once

#include <QMainWindow>

// The main window: the clip list and everything around it.
class TSHMainForm final : public QMainWindow
{
    Q_OBJECT
public:
    explicit TSHMainForm(QWidget *parent = nullptr);

    // Log-off, shut-down or a termination signal: close now, in order,
    // whatever the tray option says.
    void EndSession();

signals:
    // The window has closed for good and written the settings: the run ends.
    void closed();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormCreate();
    void FormDestroy();

    bool m_closed = false;
};
