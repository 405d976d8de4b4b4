#pragma once
// Diagnostics of the skin engine for runs without a screen (tests of the whole
// program): with TESSAVIK_TRACE=1 each window whose skinning has started is
// written to standard error as "skinned <name>", and how each form's window
// first reached the screen ("mapped <name> frameless|framed", "painted <name>
// skinned|plain"); TESSAVIK_SKIN_OFF_AFTER=<ms> switches the skin off that
// long after the program is ready, as the skin chooser's "Vypnout" does ("skin
// off", then "skin off done" once the switch has reached the windows); an end
// asked for by TESSAVIK_QUIT_AFTER waits for a switch to reach the windows.

class TSkinData;

void InstallSkinTrace(TSkinData* skin);
// "skinforms <n>": the windows still skinned when the program ends.
void ReportSkinTrace();
