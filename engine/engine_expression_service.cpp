/*
 * Connects the stored records to the expression evaluator. Both service methods build an
 * ExpressionEvaluator for one text and let Valid parse it: the conversion then takes the rewritten
 * text, the name search takes the tree and walks it. The single service instance is registered
 * while the library loads.
 */
#include "engine/engine_expression_service.h"

#include <memory>

#include "engine/expression_evaluator.h"
#include "gl/glm_data_file.h"
#include "model/accumulator_collection.h"

namespace {

// The file number under which a conversion opens the company's GL master file for itself.
constexpr short kConversionFileNumber = 97;

// Registers the service as soon as the library is loaded, before any design is read.
[[maybe_unused]] const bool g_registered = [] {
    register_engine_expression_service();
    return true;
}();

} // namespace

bool EngineExpressionService::ConvertVersion1Expression(const std::string& text, const GlmDataFile* glm,
                                                        std::string& stored) {
    // Owns the file only when this call opened it. It is declared before the evaluator, which is
    // given the raw pointer, and so is destroyed after it.
    std::unique_ptr<GlmDataFile> opened;
    if (glm == nullptr) {
        opened = std::make_unique<GlmDataFile>(kConversionFileNumber, kvioFile::ReadOnly, kvioFile::Shared);
        if (opened->getConstructorStatus() != GlmDataFile::kOpened) {
            // Without the field descriptions every operand would pass for an accumulator.
            stored = text;
            return false;
        }
        glm = opened.get();
    }
    AccumulatorCollection accums;
    ExpressionEvaluator evaluator(text, glm, false);
    const bool valid =
        evaluator.Valid(nullptr, &accums, ExpressionEvaluator::kStoredForm, ExpressionEvaluator::kOldSyntax);
    // Fetched after Valid has run and handed back even when the text is invalid, so callers must
    // go by the return value.
    stored = evaluator.GetExprText();
    return valid;
}

std::vector<std::string> EngineExpressionService::AccumulatorNamesUsed(const std::string& stored,
                                                                       const GlmDataFile* glm) {
    ExpressionEvaluator evaluator(stored, glm, true);
    ExprNodePtr tree;
    std::vector<std::string> names;
    if (evaluator.Valid(&tree, nullptr, ExpressionEvaluator::kStoredForm,
                        ExpressionEvaluator::kCurrentSyntax)) {
        SearchTreeForAccums(tree.get(), names);
    }
    return names;
}

// Recurses into the left operand and loops on the right one, so only left nesting deepens the
// stack. For (A + 2) - B it adds A, passes over the 2 and then adds B. Repeated names are kept: A
// + A gives A twice. A null node adds nothing.
void SearchTreeForAccums(const ExprNode* node, std::vector<std::string>& names) {
    while (node != nullptr) {
        if (const auto* accum = dynamic_cast<const AccumNode*>(node)) {
            names.push_back(accum->GetAccumName());
            return;
        }
        const auto* op = dynamic_cast<const OpNode*>(node);
        if (op == nullptr) {
            return;
        }
        SearchTreeForAccums(op->Left(), names);
        node = op->Right();
    }
}

EngineExpressionService& engine_expression_service() {
    // Created on the first call, so it is ready even when registration runs during static
    // initialisation.
    static EngineExpressionService service;
    return service;
}

void register_engine_expression_service() {
    set_expression_service(&engine_expression_service());
}
