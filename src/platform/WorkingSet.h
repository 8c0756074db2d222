#pragma once

// Gives memory the program no longer uses back to the system.
void TrimWorkingSet();
