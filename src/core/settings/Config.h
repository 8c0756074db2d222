#pragma once

#include <QChar>
#include <QFont>
#include <QString>
#include <QStringList>

#include <array>
#include <memory>

class Localizer;

// The colour values the settings file stores: system colours have the high
// byte 0xFF and the colour's index in the low byte.
constexpr qint32 clWindowText = qint32(0xFF000008);
constexpr qint32 clWindow = qint32(0xFF000005);

// The clip list font as the settings file stores it.
struct ConfigFont {
    enum Style { fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8 };

    qint32 Color = clWindowText;
    QString Name = QStringLiteral("Segoe UI");
    qint32 Size = 8;   // points
    int Style = 0;     // sum of the Style bits

    QFont toQFont() const;
    // The font as this desktop draws it: a family it lacks becomes the
    // family the desktop's default font is drawn in, in the stored size and
    // style. The stored name stays
    // until the user picks another font.
    QFont drawable() const;
    void assign(const QFont &font);
};

// Every option and remembered path of the program. Fields are public and read
// directly; SaveOptions writes them all to the settings file.
class Config final
{
public:
    Config();
    ~Config();
    Config(const Config &) = delete;
    Config &operator=(const Config &) = delete;

    QString LastText;
    QString UserIniFile;
    QString UserDataPath;
    QString LastUsedFolder;
    QString LastExportFolder;
    QString CopySound;
    QString DefaultClipFile;
    QString LastUsedClipFile;
    QString ClipFolderLocation;
    QString BackupFolderLocation;
    QString Language;
    QString UpdateServer;  // the update server's https address
    QChar cRestoreHotKey;
    QChar cSeriesPasteHotKey;
    qint32 ClipRows = 0;
    qint32 FormHeight = 0, FormWidth = 0, FormLeft = 0, FormTop = 0;
    quint16 ClipTitleLength = 0;
    quint16 StartingTip = 0;
    quint16 RowPasteKey1 = 0, RowPasteKey2 = 0;
    quint16 PowerPaste = 0;
    quint16 VisibleToolBarButtons = 0;
    bool AutoUpdate = false;
    bool ShowTips = false;
    bool MinimizeOnCopy = false;
    bool AssociateClpFiles = false;
    bool RowPaste = false;
    bool BeepOnCopy = false;
    bool IgnoreDuplicates = false;
    bool CopyFromBottom = false;
    bool GridEdits = false;
    bool LoadLastClipOnStart = false;
    bool PromptToClearFile = false;
    bool ShowSplashScreen = false;
    bool PromptToSaveChangesOnClose = false;
    bool AutoSaveOnClose = false;
    bool PeriodicAutoSave = false;
    bool AlwaysOnTop = false;
    bool SuspendArchiving = false;
    bool StartOnBoot = false;
    bool StartMinimized = false;
    bool PowerPasteDown = false;
    bool ShowGridHints = false;
    bool ShowToolbar = false;
    bool ShowStatusbar = false;
    bool ShowClipTitles = false;
    bool MinimizeOnLoseFocus = false;
    bool minimizeToTray = false;
    bool ShowSplash = false;
    ConfigFont Font;
    // Settings the file holds only once the user changed them from their
    // defaults: the paste menu's hotkey ("Ctrl+Alt+V") and the automatic
    // backups of the clip lists (on; 7 daily and 4 weekly archives kept).
    QString PasteMenuHotKey;
    bool AutoBackup = true;
    qint32 AutoBackupDays = 7;
    qint32 AutoBackupWeeks = 4;
    // The maker's addresses that the Help menu and the about box open.
    QString HomePageUrl;
    QString ProductPageUrl;
    QString VideoPageUrl;
    QString SupportEmail;

    // Fixes the data folder, moves settings of older installations into it,
    // creates it and loads the options. appFolder is the program's own folder
    // (trailing separator); firstArgument the first command-line argument.
    // Throws SnapholdError when the settings cannot be read.
    void Initialize(const QString &appFolder, const QString &firstArgument);
    void LoadOptions();
    // Writes every option; a failure is swallowed (the fields keep their
    // values) but reported through the result for the caller's status panel.
    bool SaveOptions(QString *error = nullptr);

private:
    std::unique_ptr<Localizer> m_localizer;
    QString m_appFolder;
    QString m_firstArgument;
};

// Bit n (n = 1..10) of VisibleToolBarButtons makes toolbar button n visible.
// Decoded from bit 10 down, subtracting each power that fits, as the options
// always have; element 0 is unused.
std::array<bool, 11> DecodeToolBarMask(quint16 mask);
