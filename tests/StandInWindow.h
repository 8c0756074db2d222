#pragma once

#include "document/ListWindow.h"

#include <QAction>
#include <QHash>
#include <QIcon>
#include <QStringList>
#include <QWidget>

// The window a feature works in, reduced to its door, for tests that run
// features without a main window: it keeps the status lines and the errors,
// makes the actions the features ask for, and says whether the run is ending.
class StandInWindow final : public ListWindow
{
public:
    void showStatus(const QString &text) override { statuses << text; }
    QString statusText() const override { return statuses.isEmpty() ? QString() : statuses.last(); }
    void reportError(const QString &message) override { errors << message; }
    QWidget *dialogParent() override { return &widget; }
    QAction *action(const QString &name) const override
    {
        QAction *&item = m_actions[name];
        if (!item)
            item = new QAction(name, &m_actionOwner);
        return item;
    }
    void setTrayHint(const QString &) override {}
    void setTrayIcon(const QIcon &) override {}
    bool isMinimizedToTray() const override { return false; }
    void minimizeToTray() override {}
    void restoreFromTray() override {}
    void setStaysOnTop(bool) override {}
    bool isClosed() const override { return false; }
    bool isEndingWithoutQuestions() const override { return ending; }

    QWidget widget;  // the parent of the features' dialogs
    QStringList statuses;
    QStringList errors;
    bool ending = false;

private:
    mutable QObject m_actionOwner;
    mutable QHash<QString, QAction *> m_actions;
};
