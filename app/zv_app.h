#pragma once

#include <string>

#include "platform/core/kv_main_app.h"

// The program's application object.
class CZVApp : public kvMainApp {
public:
    CZVApp();

    // The start: the framework's, then one of the batch words ("CreateDesigns", "CreatePrefixGroups",
    // the first word only, in any case), an unattended run, or the interactive program. 0 when the
    // process is to end (ExitCode() tells how), non-zero when the main window is to be shown.
    int InitInstance() override;

    // Loads the GL module; true when it is loaded.
    bool LoadGLModule();

    bool CreateDesignsFlag() const { return m_createDesigns; }
    bool CreatePrefixGroupsFlag() const { return m_createPrefixGroups; }

    // Whether a word is one of the batch words.
    static bool IsBatchWord(const std::string& word);
    // The program's usage, as --help prints it.
    static std::string Usage(const std::string& program);

private:
    bool m_createDesigns = false;
    bool m_createPrefixGroups = false;
};

// The GL module loader: true when the module is loaded; a failed load releases what it left.
bool load_gl_module();
void release_gl_module();
