#pragma once

#include <QString>
#include <stdexcept>

// The program's failures travel as exceptions; a command catches them at its
// own level and shows the message in the status panel or a message box.
class SnapholdError : public std::runtime_error
{
public:
    explicit SnapholdError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString &message() const noexcept { return m_message; }

private:
    QString m_message;
};
