#include <iostream>
#include <memory>
#include <string>

#include "model/io_stmt_des.h"
#include "templates/default_templates.h"

// Writes the four template designs into the folder given as the only argument (the build tree's
// share/zv). Exit status 0 when all four were written, 1 when one could not be, 2 on a usage error.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "Usage: zv-make-templates <folder>\n";
        return 2;
    }
    const std::string folder = argv[1];
    for (const std::string& name : default_template_names()) {
        std::unique_ptr<IOStmtDes> design = build_default_template(name);
        const std::string why = write_default_template(*design, folder, name);
        if (!why.empty()) {
            std::cerr << "zv-make-templates: " << why << "\n";
            return 1;
        }
    }
    return 0;
}
