/*
 * Builds the print-time design from a stored one, keeping one entry per record in record order,
 * even where a record yields no print object.
 */
#include "model/io_stmt_des.h"

#include "engine/instr_class.h"
#include "engine/stmt_des.h"

std::unique_ptr<StmtDes> IOStmtDes::CreateProcessObject(std::unique_ptr<IOStmtDes> design) {
    auto printed = std::make_unique<StmtDes>();
    if (!design) {
        return printed;
    }
    for (const auto& record : design->m_body) {
        ProcessObjectPtr object = record->CreateProcessObject();
        if (object) {
            object->SetIOInstr(record.get());
        }
        printed->AppendInstruction(std::move(object));
    }
    // Ownership moves last because the loop still reads the design; the bound record pointers stay
    // valid, since only the owning pointer moves.
    printed->SetDesign(std::move(design));
    return printed;
}
