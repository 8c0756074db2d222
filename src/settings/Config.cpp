/*
 * Maps the settings file onto TConfig fields through a table of key definitions, each a reader and
 * a writer bound to one field by member pointer, so loading and saving walk the same list.
 * Initialize finds the documents-based data folder, moves folders and files of older installations
 * into it, creates it, then calls LoadOptions, which picks the settings file and runs every
 * reader. SaveOptions reloads that file and runs every writer, so writers that compare against the
 * file see what it currently holds. The TConfigFont helpers and DecodeToolBarMask turn stored
 * numbers into Qt fonts and toolbar visibility.
 */
#include "settings/Config.h"

#include "i18n/Localizer.h"
#include "settings/IniFile.h"
#include "shell/Error.h"
#include "shell/FileUtils.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>

#include <functional>
#include <type_traits>
#include <vector>

namespace {

const QString Options = QStringLiteral("Options");
const QString Defaults = QStringLiteral("Defaults");
const QString Web = QStringLiteral("Web");
const QString AutoBackupSection = QStringLiteral("AutoBackup");
// Ends in a separator, so callers chop(1) to name the folder itself; it is used under both the
// documents folder and the older app-data roots.
const QString DataFolderTail = QStringLiteral("Tarnwell/Snaphold/");
const QString IniName = QStringLiteral("Snaphold.Ini");

// One key of the settings file: how it is read into the fields and written
// from them. The table below is in the order SaveOptions writes the keys.
struct KeyDef {
    // Both receive the whole TConfig, so one key may set several fields, as the ClipFolderLocation
    // entry does.
    std::function<void(TConfig &, const IniFile &)> read;
    std::function<void(const TConfig &, IniFile &)> write;
};

KeyDef boolKey(const QString &section, const QString &key, bool TConfig::*field, bool def)
{
    // Captures section, key, member pointer and default by value, so the lambdas outlive the call
    // that built them.
    return {[=](TConfig &c, const IniFile &ini) { c.*field = ini.readBool(section, key, def); },
            [=](const TConfig &c, IniFile &ini) { ini.writeBool(section, key, c.*field); }};
}

KeyDef intKey(const QString &section, const QString &key, qint32 TConfig::*field, qint32 def)
{
    return {[=](TConfig &c, const IniFile &ini) { c.*field = ini.readInteger(section, key, def); },
            [=](const TConfig &c, IniFile &ini) { ini.writeInteger(section, key, c.*field); }};
}

// 16-bit fields keep the low 16 bits of the number read.
KeyDef wordKey(const QString &section, const QString &key, quint16 TConfig::*field, qint32 def)
{
    // For example a stored -1 reads as 65535, and 70000 as 4464.
    return {[=](TConfig &c, const IniFile &ini) { c.*field = quint16(ini.readInteger(section, key, def)); },
            [=](const TConfig &c, IniFile &ini) { ini.writeInteger(section, key, c.*field); }};
}

KeyDef stringKey(const QString &section, const QString &key, QString TConfig::*field,
                 const QString &def = {})
{
    return {[=](TConfig &c, const IniFile &ini) { c.*field = ini.readString(section, key, def); },
            [=](const TConfig &c, IniFile &ini) { ini.writeString(section, key, c.*field); }};
}

// The writer does nothing, so SaveOptions never writes this key and the value comes from the file
// or the default on each load.
KeyDef readOnlyKey(const QString &section, const QString &key, QString TConfig::*field, const QString &def)
{
    return {[=](TConfig &c, const IniFile &ini) { c.*field = ini.readString(section, key, def); },
            [](const TConfig &, IniFile &) {}};
}

// An empty value has no first character; the key's default stands in for it.
KeyDef charKey(const QString &section, const QString &key, QChar TConfig::*field, QChar def)
{
    return {[=](TConfig &c, const IniFile &ini) {
                const QString v = ini.readString(section, key, QString(def));
                // Only the first character is kept: a stored "Ctrl" reads as 'C'.
                c.*field = v.isEmpty() ? def : v.front();
            },
            [=](const TConfig &c, IniFile &ini) { ini.writeString(section, key, QString(c.*field)); }};
}

// A key written only when its value differs from the default or the file
// already holds it: until the user changes the setting, the file stays as
// it was.
template <typename T>
KeyDef keyWrittenWhenChanged(const QString &section, const QString &key, T TConfig::*field, T def)
{
    // T picks the read and write calls at compile time; any T other than bool or qint32 takes the
    // string path, so it must convert to and from QString.
    return {[=](TConfig &c, const IniFile &ini) {
                if constexpr (std::is_same_v<T, bool>)
                    c.*field = ini.readBool(section, key, def);
                else if constexpr (std::is_same_v<T, qint32>)
                    c.*field = ini.readInteger(section, key, def);
                else
                    c.*field = ini.readString(section, key, def);
            },
            [=](const TConfig &c, IniFile &ini) {
                // Skips the key only when the field equals the default and the file has no value
                // for it; once present, the key is rewritten even when set back to the default.
                if (c.*field == def && !ini.value(section, key))
                    return;
                if constexpr (std::is_same_v<T, bool>)
                    ini.writeBool(section, key, c.*field);
                else if constexpr (std::is_same_v<T, qint32>)
                    ini.writeInteger(section, key, c.*field);
                else
                    ini.writeString(section, key, c.*field);
            }};
}

} // namespace

QFont TConfigFont::toQFont() const
{
    QFont f(Name);
    // A size of zero or less leaves QFont's default point size.
    if (Size > 0)
        f.setPointSize(Size);
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    return f;
}

QFont TConfigFont::drawable() const
{
    QFont font = toQFont();
    // The desktop's default is often an alias ("Sans Serif"): the family
    // it resolves to is the one shown and, once picked, stored.
    if (!QFontDatabase::hasFamily(font.family()))
        font.setFamily(QFontInfo(QApplication::font()).family());
    return font;
}

void TConfigFont::assign(const QFont &font)
{
    Name = font.family();
    // QFont::pointSize is -1 for a pixel-sized font; Size then keeps its previous value.
    if (font.pointSize() > 0)
        Size = font.pointSize();
    // Rebuilds Style from scratch, so flags outside the four handled are dropped.
    Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
          | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
}

std::array<bool, 11> DecodeToolBarMask(quint16 mask)
{
    std::array<bool, 11> visible{};
    quint32 remaining = mask;
    // Walks from bit 10 down, subtracting each power of two that still fits; for masks below 2048
    // this is the same as testing bits 1 to 10. The default 1006 (512+256+128+64+32+8+4+2) shows
    // buttons 1, 2, 3, 5, 6, 7, 8 and 9; index 0 is never set and bit 0 is left over.
    for (int n = 10; n >= 1; --n) {
        if (remaining >= (1u << n)) {
            visible[size_t(n)] = true;
            remaining -= 1u << n;
        }
    }
    return visible;
}

TConfig::TConfig() : m_localizer(std::make_unique<TLocalizer>())
{
    // Publishes this object's localizer globally; the destructor clears it only if no other
    // TConfig has replaced it since.
    AppLocalizer = m_localizer.get();
}

TConfig::~TConfig()
{
    if (AppLocalizer == m_localizer.get())
        AppLocalizer = nullptr;
}

void TConfig::Initialize(const QString &appFolder, const QString &firstArgument)
{
    m_appFolder = IncludeTrailingSeparator(appFolder);
    m_firstArgument = firstArgument;

    // A failed lookup is treated like an empty path, so both end in the same error below.
    try {
        UserDataPath = GetSpecialFolder(SpecialFolder::Documents) + DataFolderTail;
    } catch (const SnapholdError &) {
        UserDataPath.clear();
    }
    if (UserDataPath.isEmpty())
        throw SnapholdError(QStringLiteral("The documents folder, which holds the settings, cannot be determined."));

    // Settings of older installations live under the config and data folders.
    for (SpecialFolder root : {SpecialFolder::RoamingAppData, SpecialFolder::LocalAppData}) {
        QString rootPath;
        try {
            rootPath = GetSpecialFolder(root);
        } catch (const SnapholdError &) {
            continue;
        }
        const QString legacyFolder = rootPath + DataFolderTail;
        // The older folder is moved only while the new one does not exist, so at most one root's
        // folder is moved, the first in loop order; the parent is created first so the move has a
        // destination.
        if (QFileInfo(legacyFolder).isDir() && !QFileInfo::exists(UserDataPath)) {
            MakePrivateFolder(QFileInfo(UserDataPath.chopped(1)).path());
            MoveFileReplacing(legacyFolder.chopped(1), UserDataPath.chopped(1));
        }
        // A lone settings file is moved into the data folder only when that folder exists and
        // holds no settings file of its own.
        const QString legacyIni = rootPath + QStringLiteral("Tarnwell/") + IniName;
        if (QFileInfo(UserDataPath).isDir() && QFileInfo::exists(legacyIni)
            && !QFileInfo::exists(UserDataPath + IniName))
            MoveFileReplacing(legacyIni, UserDataPath + IniName);
    }
    // Ensures the folder exists even when nothing was moved, before LoadOptions reads from it.
    MakePrivateFolder(UserDataPath);
    LoadOptions();
}

namespace {

const std::vector<KeyDef> &keyTable()
{
    // Built once, on first use, and shared by load and save; entries are read in this order, so
    // the ClipFolderLocation entry sees the UserDataPath that Initialize set before LoadOptions.
    // FontStyle is kept to its low four bits on both read and write.
    static const std::vector<KeyDef> table = {
        boolKey(Options, "ShowGridHints", &TConfig::ShowGridHints, true),
        boolKey(Options, "ShowToolbar", &TConfig::ShowToolbar, true),
        boolKey(Options, "ShowStatusbar", &TConfig::ShowStatusbar, true),
        boolKey(Options, "ShowClipTitles", &TConfig::ShowClipTitles, false),
        wordKey(Defaults, "ClipTitleLength", &TConfig::ClipTitleLength, 100),
        boolKey(Options, "MinimizeOnLoseFocus", &TConfig::MinimizeOnLoseFocus, false),
        boolKey(Defaults, "ShowTips", &TConfig::ShowTips, true),
        wordKey(Defaults, "StartingTip", &TConfig::StartingTip, 1),
        intKey(Defaults, "Height", &TConfig::FormHeight, 297),
        intKey(Defaults, "Width", &TConfig::FormWidth, 331),
        intKey(Defaults, "Left", &TConfig::FormLeft, 222),
        intKey(Defaults, "Top", &TConfig::FormTop, 158),
        boolKey(Options, "AutoUpdate", &TConfig::AutoUpdate, true),
        intKey(Options, "Rows", &TConfig::ClipRows, 25),
        boolKey(Options, "Tray", &TConfig::MinimizeToTray, true),
        boolKey(Options, "StartUp", &TConfig::StartOnBoot, false),
        boolKey(Options, "StartMin", &TConfig::StartMinimized, false),
        boolKey(Options, "OnTop", &TConfig::AlwaysOnTop, false),
        boolKey(Options, "PromptSave", &TConfig::PromptToSaveChangesOnClose, true),
        // "AutoSave" is the older name: only read, as the default, never written.
        {[](TConfig &c, const IniFile &ini) {
             // A file holding only AutoSave=1 loads as true and is saved back as AutoSaveOnExit=1.
             c.AutoSaveOnClose = ini.readBool(Options, "AutoSaveOnExit", ini.readBool(Options, "AutoSave", false));
         },
         [](const TConfig &c, IniFile &ini) { ini.writeBool(Options, "AutoSaveOnExit", c.AutoSaveOnClose); }},
        boolKey(Options, "PeriodicAutoSave", &TConfig::PeriodicAutoSave, false),
        boolKey(Options, "NoArc", &TConfig::SuspendArchiving, false),
        boolKey(Options, "Splash", &TConfig::ShowSplashScreen, true),
        boolKey(Options, "OpenLast", &TConfig::LoadLastClipOnStart, false),
        boolKey(Options, "ClearFile", &TConfig::PromptToClearFile, true),
        boolKey(Options, "GridEdit", &TConfig::GridEdits, false),
        boolKey(Options, "Beep", &TConfig::BeepOnCopy, false),
        stringKey(Options, "CopySound", &TConfig::CopySound),
        boolKey(Options, "MinCopy", &TConfig::MinimizeOnCopy, false),
        boolKey(Options, "IgnoreDuplicates", &TConfig::IgnoreDuplicates, true),
        boolKey(Options, "CopyFromBottom", &TConfig::CopyFromBottom, false),
        boolKey(Options, "Associate", &TConfig::AssociateClpFiles, false),
        boolKey(Options, "RowPaste", &TConfig::RowPaste, false),
        wordKey(Options, "RowPasteKey1", &TConfig::RowPasteKey1, 2),
        wordKey(Options, "RowPasteKey2", &TConfig::RowPasteKey2, 3),
        stringKey(Options, "DefaultFile", &TConfig::DefaultClipFile),
        {[](TConfig &c, const IniFile &ini) {
             // The separator is added whether the path came from the file or from the data folder.
             c.ClipFolderLocation = IncludeTrailingSeparator(
                 ini.readString(Options, "ClipFolderLocation", c.UserDataPath));
             // The backup folder is always derived, never read or written itself.
             c.BackupFolderLocation = c.ClipFolderLocation + QStringLiteral("Backup/");
         },
         [](const TConfig &c, IniFile &ini) { ini.writeString(Options, "ClipFolderLocation", c.ClipFolderLocation); }},
        stringKey(Options, "LastFile", &TConfig::LastUsedClipFile),
        stringKey(Options, "LastExportFolder", &TConfig::LastExportFolder),
        charKey(Options, "RestoreHK", &TConfig::cRestoreHotKey, QLatin1Char('R')),
        charKey(Options, "SPasteHK", &TConfig::cSeriesPasteHotKey, QLatin1Char('P')),
        {[](TConfig &c, const IniFile &ini) { c.Font.Color = ini.readInteger(Options, "FontColor", clWindowText); },
         [](const TConfig &c, IniFile &ini) { ini.writeInteger(Options, "FontColor", c.Font.Color); }},
        {[](TConfig &c, const IniFile &ini) { c.Font.Name = ini.readString(Options, "FontName", QStringLiteral("Segoe UI")); },
         [](const TConfig &c, IniFile &ini) { ini.writeString(Options, "FontName", c.Font.Name); }},
        {[](TConfig &c, const IniFile &ini) { c.Font.Size = ini.readInteger(Options, "FontSize", 8); },
         [](const TConfig &c, IniFile &ini) { ini.writeInteger(Options, "FontSize", c.Font.Size); }},
        {[](TConfig &c, const IniFile &ini) { c.Font.Style = ini.readInteger(Options, "FontStyle", 0) & 15; },
         [](const TConfig &c, IniFile &ini) { ini.writeInteger(Options, "FontStyle", c.Font.Style & 15); }},
        stringKey(Options, "Language", &TConfig::Language, QStringLiteral("English")),
        wordKey(Options, "PowerPaste", &TConfig::PowerPaste, 1),
        wordKey(Options, "VisibleToolBarButtons", &TConfig::VisibleToolBarButtons, 1006),
        // The web addresses and the update server are read when a file names
        // them and never written: a setting the user never chose stays out of
        // the file, so that a later release's defaults reach everyone else.
        readOnlyKey(Web, "HomePage", &TConfig::HomePageUrl, QStringLiteral("https://www.tarnwell.com/")),
        readOnlyKey(Web, "ProductPage", &TConfig::ProductPageUrl, QStringLiteral("https://www.tarnwell.com/snaphold/")),
        readOnlyKey(Web, "GettingStartedVideo", &TConfig::VideoPageUrl,
                    QStringLiteral("https://www.tarnwell.com/snaphold/getting-started-video/")),
        readOnlyKey(Web, "SupportEmail", &TConfig::SupportEmail, QStringLiteral("support@tarnwell.com")),
        readOnlyKey(Options, "UpdateServer", &TConfig::UpdateServer, QStringLiteral("https://www.tarnwell.com")),
        keyWrittenWhenChanged(Options, "PasteMenuHK", &TConfig::PasteMenuHotKey, QStringLiteral("Ctrl+Alt+V")),
        keyWrittenWhenChanged(AutoBackupSection, "AutoBackup", &TConfig::AutoBackup, true),
        keyWrittenWhenChanged(AutoBackupSection, "AutoBackupDays", &TConfig::AutoBackupDays, qint32(7)),
        keyWrittenWhenChanged(AutoBackupSection, "AutoBackupWeeks", &TConfig::AutoBackupWeeks, qint32(4)),
    };
    return table;
}

} // namespace

void TConfig::LoadOptions()
{
    PowerPasteDown = true;
    // A first argument such as /INI=/tmp/s.ini names the settings file directly (mid(5) drops the
    // prefix), and no older file is moved then.
    if (m_firstArgument.startsWith(QLatin1String("/INI="))) {
        UserIniFile = m_firstArgument.mid(5);
    } else {
        UserIniFile = UserDataPath + IniName;
        // A settings file beside the program moves to the data folder only when none is there yet.
        const QString legacy = m_appFolder + QStringLiteral("SnapHldr.Ini");
        if (QFileInfo::exists(legacy) && !QFileInfo::exists(UserIniFile))
            MoveFileReplacing(legacy, UserIniFile);
    }

    IniFile ini(UserIniFile);
    ini.load();
    // Every field in the table is assigned here, from the file or from its default.
    for (const KeyDef &key : keyTable())
        key.read(*this, ini);

    // Clip lists kept beside the program take precedence over a clip folder
    // that holds none; the backup folder stays under the folder from the file.
    if (FilesExist(m_appFolder + QStringLiteral("*.clp")) && !FilesExist(ClipFolderLocation + QStringLiteral("*.clp")))
        ClipFolderLocation = m_appFolder;
    // Skipped when no localizer is published.
    if (AppLocalizer)
        AppLocalizer->LanguageFile = LanguageFilePath(m_appFolder, Language);
    // Set after the override above, so it follows the program folder when that folder took over.
    LastUsedFolder = ClipFolderLocation;
    // Without LoadLastClipOnStart the stored last file is replaced by the default file, which the
    // next save then writes back as LastFile.
    if (!LoadLastClipOnStart)
        LastUsedClipFile = DefaultClipFile;
}

bool TConfig::SaveOptions(QString *error)
{
    // Loaded before writing so that keys written only when changed can see whether the file
    // already holds them; the result is that of save.
    IniFile ini(UserIniFile);
    ini.load();  // an unreadable file is not overwritten: the error reaches the caller
    for (const KeyDef &key : keyTable())
        key.write(*this, ini);
    return ini.save(error);
}
