#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringEncoder>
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

// Encodes straight into the record, so that a huge text is not copied once
// more on its way there.
inline void putText(QByteArray &out, const QString &text)
{
    const qsizetype at = out.size();
    QStringEncoder encoder(QStringEncoder::Utf8);
    out.resize(at + 4 + encoder.requiredSpace(text.size()));
    char *end = encoder.appendToBuffer(out.data() + at + 4, text);
    const qsizetype length = end - (out.data() + at + 4);
    out.truncate(at + 4 + length);
    qToLittleEndian(quint32(length), out.data() + at);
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
