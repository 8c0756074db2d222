#pragma once

// What the reading and the writing of list archives share: libzip handles
// that free themselves, and the messages of a failed archive.

#include "core/i18n/Localizer.h"
#include "core/shell/Error.h"

#include <QString>

#include <zip.h>

#include <memory>

namespace zipsupport {

struct ZipDiscard {
    void operator()(zip_t *archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ZipDiscard>;

struct SourceFree {
    void operator()(zip_source_t *source) const { zip_source_free(source); }
};
using Source = std::unique_ptr<zip_source_t, SourceFree>;

inline QString text(const char *message)
{
    return LocalizeText(QString::fromUtf8(message));
}

inline SnapholdError archiveError(const QString &what, const QString &why)
{
    return SnapholdError(what + QLatin1Char(' ') + why);
}

inline QString zipMessage(zip_error_t *error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

} // namespace zipsupport
