#include "app/MainForm.h"

#include "app/AppGlobals.h"
#include "settings/Config.h"
#include "shell/Error.h"

#include <QCloseEvent>

TSHMainForm::TSHMainForm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("SHMainForm"));
    setWindowTitle(QStringLiteral("Snaphold"));
    FormCreate();
}

void TSHMainForm::FormCreate()
{
    if (AppConfig) {
        move(AppConfig->FormLeft, AppConfig->FormTop);
        resize(AppConfig->FormWidth, AppConfig->FormHeight);
    }
}

void TSHMainForm::EndSession()
{
    close();
}

void TSHMainForm::closeEvent(QCloseEvent *event)
{
    if (!m_closed) {
        m_closed = true;
        FormDestroy();
        emit closed();
    }
    event->accept();
}

void TSHMainForm::FormDestroy()
{
    if (!AppConfig)
        return;
    AppConfig->FormLeft = pos().x();
    AppConfig->FormTop = pos().y();
    AppConfig->FormWidth = width();
    AppConfig->FormHeight = height();
    try {
        AppConfig->SaveOptions();
    } catch (const SnapholdError &) {
        // The settings file exists but cannot be read: leave it as it is.
    }
}
