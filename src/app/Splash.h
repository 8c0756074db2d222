#pragma once

#include <QWidget>

#include <memory>

// The splash screen shown while the program starts: the product name, its
// picture and the maker's notice on a bevelled panel, without a frame.
class TfrmSplash final : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget *parent = nullptr);
};

// When the settings ask for it, makes the splash screen, shows it and paints
// it at once, before the main window exists; null otherwise. Releasing it
// closes it.
std::unique_ptr<TfrmSplash> ShowSplashIfWanted();
