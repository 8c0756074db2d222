#pragma once

// The program's version and build numbers. The update check compares the
// build number with the one the web server offers.
constexpr double SnapholdVersion = 5.05;
constexpr double SnapholdBuild = 5.05;
