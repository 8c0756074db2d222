/*
 * Loads and saves the program's options through a table of key definitions, each pairing a reader
 * that fills a Config field from the parsed settings file with a writer that puts the field back.
 * Initialize fixes the data folder, moves the settings of older installations into it and then
 * calls LoadOptions. LoadOptions picks the settings file, runs every reader and then derives the
 * clip, backup and last-used folders and the language file from the results. SaveOptions loads the
 * file again and runs every writer before saving. The constructor installs the message translator,
 * which reads the globals AppConfig and AppLocalizer on each call; the destructor removes it.
 */
#include "core/settings/Config.h"

#include "core/i18n/Localizer.h"
#include "core/settings/AppGlobals.h"
#include "core/settings/IniFile.h"
#include "core/shell/Error.h"
#include "core/shell/FileUtils.h"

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
// Appended to a special folder's path; its trailing separator gives UserDataPath one, which the
// moves below strip with chopped(1).
const QString DataFolderTail = QStringLiteral("Tarnwell/Snaphold/");
const QString IniName = QStringLiteral("Snaphold.Ini");

// One key of the settings file: how it is read into the fields and written
// from them. The table below is in the order SaveOptions writes the keys.
struct KeyDef {
    // Both functions capture their section, key and default by value, so each table entry is
    // self-contained.
    std::function<void(Config &, const IniFile &)> read;
    std::function<void(const Config &, IniFile &)> write;
};

// The pointer to member lets one helper serve every bool field; def is passed as the reader's
// fallback.
KeyDef boolKey(const QString &section, const QString &key, bool Config::*field, bool def)
{
    return {[=](Config &c, const IniFile &ini) { c.*field = ini.readBool(section, key, def); },
            [=](const Config &c, IniFile &ini) { ini.writeBool(section, key, c.*field); }};
}

KeyDef intKey(const QString &section, const QString &key, qint32 Config::*field, qint32 def)
{
    return {[=](Config &c, const IniFile &ini) { c.*field = ini.readInteger(section, key, def); },
            [=](const Config &c, IniFile &ini) { ini.writeInteger(section, key, c.*field); }};
}

// 16-bit fields keep the low 16 bits of the number read.
KeyDef wordKey(const QString &section, const QString &key, quint16 Config::*field, qint32 def)
{
    // The conversion to quint16 also wraps negative numbers: a stored -1 becomes 65535.
    return {[=](Config &c, const IniFile &ini) { c.*field = quint16(ini.readInteger(section, key, def)); },
            [=](const Config &c, IniFile &ini) { ini.writeInteger(section, key, c.*field); }};
}

KeyDef stringKey(const QString &section, const QString &key, QString Config::*field,
                 const QString &def = {})
{
    return {[=](Config &c, const IniFile &ini) { c.*field = ini.readString(section, key, def); },
            [=](const Config &c, IniFile &ini) { ini.writeString(section, key, c.*field); }};
}

// The writer is empty, so SaveOptions never adds or changes this key.
KeyDef readOnlyKey(const QString &section, const QString &key, QString Config::*field, const QString &def)
{
    return {[=](Config &c, const IniFile &ini) { c.*field = ini.readString(section, key, def); },
            [](const Config &, IniFile &) {}};
}

// An empty value has no first character; the key's default stands in for it.
KeyDef charKey(const QString &section, const QString &key, QChar Config::*field, QChar def)
{
    return {[=](Config &c, const IniFile &ini) {
                const QString v = ini.readString(section, key, QString(def));
                // For a longer value only the first character is kept: "Ctrl" gives 'C'.
                c.*field = v.isEmpty() ? def : v.front();
            },
            [=](const Config &c, IniFile &ini) { ini.writeString(section, key, QString(c.*field)); }};
}

// A key written only when its value differs from the default or the file
// already holds it: until the user changes the setting, the file stays as
// it was.
template <typename T>
KeyDef keyWrittenWhenChanged(const QString &section, const QString &key, T Config::*field, T def)
{
    // if constexpr picks the reader at compile time; any T other than bool and qint32 takes the
    // string branch, so T must be QString there.
    return {[=](Config &c, const IniFile &ini) {
                if constexpr (std::is_same_v<T, bool>)
                    c.*field = ini.readBool(section, key, def);
                else if constexpr (std::is_same_v<T, qint32>)
                    c.*field = ini.readInteger(section, key, def);
                else
                    c.*field = ini.readString(section, key, def);
            },
            [=](const Config &c, IniFile &ini) {
                // Once the file holds the key, it is written on every save, even after the value
                // goes back to its default.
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

QFont ConfigFont::toQFont() const
{
    // A Size of zero or less keeps QFont's default point size.
    QFont f(Name);
    if (Size > 0)
        f.setPointSize(Size);
    // Each style bit is tested on its own: a Style of 5 gives bold and underline.
    f.setBold(Style & fsBold);
    f.setItalic(Style & fsItalic);
    f.setUnderline(Style & fsUnderline);
    f.setStrikeOut(Style & fsStrikeOut);
    return f;
}

QFont ConfigFont::drawable() const
{
    QFont font = toQFont();
    // The desktop's default is often an alias ("Sans Serif"): the family
    // it resolves to is the one shown and, once picked, stored.
    if (!QFontDatabase::hasFamily(font.family()))
        font.setFamily(QFontInfo(QApplication::font()).family());
    return font;
}

void ConfigFont::assign(const QFont &font)
{
    Name = font.family();
    // QFont reports a point size of -1 for a font sized in pixels; Size then keeps its old value.
    if (font.pointSize() > 0)
        Size = font.pointSize();
    // The bits are rebuilt from the font: bold and italic give 1 | 2 = 3.
    Style = (font.bold() ? fsBold : 0) | (font.italic() ? fsItalic : 0)
          | (font.underline() ? fsUnderline : 0) | (font.strikeOut() ? fsStrikeOut : 0);
}

std::array<bool, 11> DecodeToolBarMask(quint16 mask)
{
    // With a mask of 6: 6 >= 4 sets element 2 and leaves 2, then 2 >= 2 sets element 1 and leaves
    // 0. Bit 0 is never tested, so a mask of 7 decodes the same as 6.
    std::array<bool, 11> visible{};
    quint32 remaining = mask;
    for (int n = 10; n >= 1; --n) {
        if (remaining >= (1u << n)) {
            visible[size_t(n)] = true;
            remaining -= 1u << n;
        }
    }
    return visible;
}

Config::Config() : m_localizer(std::make_unique<Localizer>())
{
    // The translator does not capture this object; on each call it reads AppConfig and
    // AppLocalizer, whatever they point to at that time.
    AppLocalizer = m_localizer.get();
    // Messages follow the language of the settings that are the program's.
    SetMessageTranslator([](const QString &text) {
        // The text comes back unchanged while no settings object or localizer is published, or
        // when the language is English.
        if (!AppConfig || !AppLocalizer || AppConfig->Language == QLatin1String("English"))
            return text;
        const QString result = AppLocalizer->TranslateText(text);
        // An empty translation falls back to the English text.
        return result.isEmpty() ? text : result;
    });
}

Config::~Config()
{
    // The globals are cleared only while they still point to this object's localizer; a settings
    // object whose localizer another one has replaced leaves them alone.
    if (AppLocalizer == m_localizer.get()) {
        AppLocalizer = nullptr;
        SetMessageTranslator({});
    }
}

void Config::Initialize(const QString &appFolder, const QString &firstArgument)
{
    // The trailing separator lets file names be appended directly, as in LoadOptions.
    m_appFolder = IncludeTrailingSeparator(appFolder);
    m_firstArgument = firstArgument;

    // A failed lookup and an empty path both end in the exception below, so UserDataPath is never
    // empty past this point.
    try {
        UserDataPath = GetSpecialFolder(SpecialFolder::Documents) + DataFolderTail;
    } catch (const SnapholdError &) {
        UserDataPath.clear();
    }
    if (UserDataPath.isEmpty())
        throw SnapholdError(QStringLiteral("The documents folder, which holds the settings, cannot be determined."));

    // Settings of older installations live under the config and data folders.
    for (SpecialFolder root : {SpecialFolder::RoamingAppData, SpecialFolder::LocalAppData}) {
        // The roaming folder is tried before the local one; once the first move creates
        // UserDataPath, the folder test fails for the second root.
        QString rootPath;
        try {
            rootPath = GetSpecialFolder(root);
        } catch (const SnapholdError &) {
            continue;
        }
        const QString legacyFolder = rootPath + DataFolderTail;
        // The whole folder moves only when the new data folder does not exist yet; its parent is
        // created first so that the move has a target.
        if (QFileInfo(legacyFolder).isDir() && !QFileInfo::exists(UserDataPath)) {
            MakePrivateFolder(QFileInfo(UserDataPath.chopped(1)).path());
            MoveFileReplacing(legacyFolder.chopped(1), UserDataPath.chopped(1));
        }
        // A settings file kept one level up, in the maker's folder, moves in only when the data
        // folder exists and holds no settings file of its own.
        const QString legacyIni = rootPath + QStringLiteral("Tarnwell/") + IniName;
        if (QFileInfo(UserDataPath).isDir() && QFileInfo::exists(legacyIni)
            && !QFileInfo::exists(UserDataPath + IniName))
            MoveFileReplacing(legacyIni, UserDataPath + IniName);
    }
    // The data folder must exist before LoadOptions reads the settings file from it.
    MakePrivateFolder(UserDataPath);
    LoadOptions();
}

namespace {

const std::vector<KeyDef> &keyTable()
{
    // Readers also run in this order. The ClipFolderLocation reader uses UserDataPath, which
    // Initialize sets before LoadOptions runs.
    static const std::vector<KeyDef> table = {
        boolKey(Options, "ShowGridHints", &Config::ShowGridHints, true),
        boolKey(Options, "ShowToolbar", &Config::ShowToolbar, true),
        boolKey(Options, "ShowStatusbar", &Config::ShowStatusbar, true),
        boolKey(Options, "ShowClipTitles", &Config::ShowClipTitles, false),
        wordKey(Defaults, "ClipTitleLength", &Config::ClipTitleLength, 100),
        boolKey(Options, "MinimizeOnLoseFocus", &Config::MinimizeOnLoseFocus, false),
        boolKey(Defaults, "ShowTips", &Config::ShowTips, true),
        wordKey(Defaults, "StartingTip", &Config::StartingTip, 1),
        intKey(Defaults, "Height", &Config::FormHeight, 297),
        intKey(Defaults, "Width", &Config::FormWidth, 331),
        intKey(Defaults, "Left", &Config::FormLeft, 222),
        intKey(Defaults, "Top", &Config::FormTop, 158),
        boolKey(Options, "AutoUpdate", &Config::AutoUpdate, true),
        intKey(Options, "Rows", &Config::ClipRows, 25),
        boolKey(Options, "Tray", &Config::minimizeToTray, true),
        boolKey(Options, "StartUp", &Config::StartOnBoot, false),
        boolKey(Options, "StartMin", &Config::StartMinimized, false),
        boolKey(Options, "OnTop", &Config::AlwaysOnTop, false),
        boolKey(Options, "PromptSave", &Config::PromptToSaveChangesOnClose, true),
        // "AutoSave" is the older name: only read, as the default, never written.
        {[](Config &c, const IniFile &ini) {
             // AutoSaveOnExit wins when present; otherwise the older key's value, and false when
             // neither is present.
             c.AutoSaveOnClose = ini.readBool(Options, "AutoSaveOnExit", ini.readBool(Options, "AutoSave", false));
         },
         [](const Config &c, IniFile &ini) { ini.writeBool(Options, "AutoSaveOnExit", c.AutoSaveOnClose); }},
        boolKey(Options, "PeriodicAutoSave", &Config::PeriodicAutoSave, false),
        boolKey(Options, "NoArc", &Config::SuspendArchiving, false),
        boolKey(Options, "Splash", &Config::ShowSplashScreen, true),
        boolKey(Options, "OpenLast", &Config::LoadLastClipOnStart, true),
        boolKey(Options, "ClearFile", &Config::PromptToClearFile, true),
        boolKey(Options, "GridEdit", &Config::GridEdits, false),
        boolKey(Options, "Beep", &Config::BeepOnCopy, false),
        stringKey(Options, "CopySound", &Config::CopySound),
        boolKey(Options, "MinCopy", &Config::MinimizeOnCopy, false),
        boolKey(Options, "IgnoreDuplicates", &Config::IgnoreDuplicates, true),
        boolKey(Options, "CopyFromBottom", &Config::CopyFromBottom, false),
        boolKey(Options, "Associate", &Config::AssociateClpFiles, false),
        boolKey(Options, "RowPaste", &Config::RowPaste, false),
        wordKey(Options, "RowPasteKey1", &Config::RowPasteKey1, 2),
        wordKey(Options, "RowPasteKey2", &Config::RowPasteKey2, 3),
        stringKey(Options, "DefaultFile", &Config::DefaultClipFile),
        {[](Config &c, const IniFile &ini) {
             // The default is the data folder. The backup folder is never stored; it is always
             // derived as the clip folder plus "Backup/".
             c.ClipFolderLocation = IncludeTrailingSeparator(
                 ini.readString(Options, "ClipFolderLocation", c.UserDataPath));
             c.BackupFolderLocation = c.ClipFolderLocation + QStringLiteral("Backup/");
         },
         [](const Config &c, IniFile &ini) { ini.writeString(Options, "ClipFolderLocation", c.ClipFolderLocation); }},
        stringKey(Options, "LastFile", &Config::LastUsedClipFile),
        stringKey(Options, "LastExportFolder", &Config::LastExportFolder),
        charKey(Options, "RestoreHK", &Config::cRestoreHotKey, QLatin1Char('R')),
        charKey(Options, "SPasteHK", &Config::cSeriesPasteHotKey, QLatin1Char('P')),
        {[](Config &c, const IniFile &ini) { c.Font.Color = ini.readInteger(Options, "FontColor", clWindowText); },
         [](const Config &c, IniFile &ini) { ini.writeInteger(Options, "FontColor", c.Font.Color); }},
        {[](Config &c, const IniFile &ini) { c.Font.Name = ini.readString(Options, "FontName", QStringLiteral("Segoe UI")); },
         [](const Config &c, IniFile &ini) { ini.writeString(Options, "FontName", c.Font.Name); }},
        {[](Config &c, const IniFile &ini) { c.Font.Size = ini.readInteger(Options, "FontSize", 8); },
         [](const Config &c, IniFile &ini) { ini.writeInteger(Options, "FontSize", c.Font.Size); }},
        {[](Config &c, const IniFile &ini) { c.Font.Style = ini.readInteger(Options, "FontStyle", 0) & 15; },
         [](const Config &c, IniFile &ini) { ini.writeInteger(Options, "FontStyle", c.Font.Style & 15); }},
        stringKey(Options, "Language", &Config::Language, QStringLiteral("English")),
        wordKey(Options, "PowerPaste", &Config::PowerPaste, 1),
        wordKey(Options, "VisibleToolBarButtons", &Config::VisibleToolBarButtons, 1006),
        // The web addresses and the update server are read when a file names
        // them and never written: a setting the user never chose stays out of
        // the file, so that a later release's defaults reach everyone else.
        readOnlyKey(Web, "HomePage", &Config::HomePageUrl, QStringLiteral("https://www.tarnwell.com/")),
        readOnlyKey(Web, "ProductPage", &Config::ProductPageUrl, QStringLiteral("https://www.tarnwell.com/snaphold/")),
        readOnlyKey(Web, "GettingStartedVideo", &Config::VideoPageUrl,
                    QStringLiteral("https://www.tarnwell.com/snaphold/getting-started-video/")),
        readOnlyKey(Web, "SupportEmail", &Config::SupportEmail, QStringLiteral("support@tarnwell.com")),
        readOnlyKey(Options, "UpdateServer", &Config::UpdateServer, QStringLiteral("https://www.tarnwell.com")),
        keyWrittenWhenChanged(Options, "PasteMenuHK", &Config::PasteMenuHotKey, QStringLiteral("Ctrl+Alt+V")),
        keyWrittenWhenChanged(AutoBackupSection, "AutoBackup", &Config::AutoBackup, true),
        keyWrittenWhenChanged(AutoBackupSection, "AutoBackupDays", &Config::AutoBackupDays, qint32(7)),
        keyWrittenWhenChanged(AutoBackupSection, "AutoBackupWeeks", &Config::AutoBackupWeeks, qint32(4)),
    };
    return table;
}

} // namespace

void Config::LoadOptions()
{
    // PowerPasteDown has no key; every load sets it back to true.
    PowerPasteDown = true;
    // An argument "/INI=path" names the settings file; mid(5) drops the five characters of
    // "/INI=". The older file beside the program is moved only when no such argument is given.
    if (m_firstArgument.startsWith(QLatin1String("/INI="))) {
        UserIniFile = m_firstArgument.mid(5);
    } else {
        UserIniFile = UserDataPath + IniName;
        const QString legacy = m_appFolder + QStringLiteral("SnapHldr.Ini");
        if (QFileInfo::exists(legacy) && !QFileInfo::exists(UserIniFile))
            MoveFileReplacing(legacy, UserIniFile);
    }

    IniFile ini(UserIniFile);
    ini.load();
    // Every field in the table is set here, from the file or from the key's default.
    for (const KeyDef &key : keyTable())
        key.read(*this, ini);

    // Clip lists kept beside the program take precedence over a clip folder
    // that holds none; the backup folder stays under the folder from the file.
    if (FilesExist(m_appFolder + QStringLiteral("*.clp")) && !FilesExist(ClipFolderLocation + QStringLiteral("*.clp")))
        ClipFolderLocation = m_appFolder;
    if (AppLocalizer)
        AppLocalizer->LanguageFile = LanguageFilePath(m_appFolder, Language);
    // LastUsedFolder starts at the clip folder, after the override above.
    LastUsedFolder = ClipFolderLocation;
    // Without loading the last clip list, the default clip file takes its place as the one used.
    if (!LoadLastClipOnStart)
        LastUsedClipFile = DefaultClipFile;
}

bool Config::SaveOptions(QString *error)
{
    IniFile ini(UserIniFile);
    ini.load();  // an unreadable file is not overwritten: the error reaches the caller
    for (const KeyDef &key : keyTable())
        key.write(*this, ini);
    // The result and error come from the save alone; the fields keep their values either way.
    return ini.save(error);
}
