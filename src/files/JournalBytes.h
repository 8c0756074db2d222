#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>

// The fields of recovery journal records: numbers little-endian, texts as
// their UTF-8 length (32 bits) and bytes.

template <typename T>
void putField(QByteArray &out, T value)
{
    char b[sizeof(T)];
    qToLittleEndian(value, b);
    out.append(b, sizeof(T));
}

inline void putText(QByteArray &out, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    putField(out, quint32(utf8.size()));
    out += utf8;
}

// Reads a record's payload field by field; any field that would run past
// the end makes the whole payload unreadable.
class PayloadReader
{
public:
    explicit PayloadReader(QByteArrayView payload) : m_data(payload) {}
    bool ok() const { return m_ok; }
    void fail() { m_ok = false; }
    qsizetype left() const { return m_data.size() - m_pos; }

    template <typename T>
    T get()
    {
        if (!take(sizeof(T)))
            return T();
        return qFromLittleEndian<T>(m_data.data() + m_pos - qsizetype(sizeof(T)));
    }
    QByteArrayView bytes(qsizetype n)
    {
        if (!take(n))
            return {};
        return m_data.sliced(m_pos - n, n);
    }
    QString text() { return QString::fromUtf8(bytes(get<quint32>())); }

private:
    bool take(qsizetype n)
    {
        if (!m_ok || n < 0 || n > left()) {
            m_ok = false;
            return false;
        }
        m_pos += n;
        return true;
    }

    QByteArrayView m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};
