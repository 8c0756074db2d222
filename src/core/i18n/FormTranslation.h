#pragma once

class QWidget;

// The windows other than the main window and the options dialog (the about
// box, the splash screen, the tip of the day, the download dialog) translate
// themselves when they are made: when the chosen language is not English and
// its language file exists, that file becomes the localizer's file and the
// form's texts are translated by the component names. True when the form was
// translated; with English or a missing file the built-in texts stay.
bool TranslateOwnForm(QWidget *form);
