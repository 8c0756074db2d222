#pragma once

class QWidget;

// The about box and the splash screen translate themselves when they are
// made: when the chosen language is not English and its language file
// exists, that file becomes the localizer's file and the form's texts are
// translated by the component names. True when the form was handed to the
// localizer; with English or a missing file the built-in texts stay.
bool TranslateOwnForm(QWidget *form);
