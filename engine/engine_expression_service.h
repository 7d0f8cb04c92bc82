#pragma once

#include <string>
#include <vector>

#include "model/expression_service.h"

class ExprNode;

// The expression language as the stored records need it, registered with them when the library
// loads: old column expressions are brought into the stored form, and a design lists the
// accumulators its expressions use.
class EngineExpressionService final : public ExpressionService {
public:
    // Checks the text in the old syntax, in the stored form, against the company's accumulators read
    // for the occasion. Without a GL master file the current company's is opened for the occasion;
    // when it cannot be, nothing is converted (false, and `stored` is the text as it was).
    bool ConvertVersion1Expression(const std::string& text, const GlmDataFile* glm,
                                   std::string& stored) override;

    // The accumulators of a stored expression's tree, left to right; none when the text does not parse.
    std::vector<std::string> AccumulatorNamesUsed(const std::string& stored, const GlmDataFile* glm) override;
};

// Adds the names of the accumulator nodes of a tree: an operator's left operand is searched, then its
// right one; any other node ends the search.
void SearchTreeForAccums(const ExprNode* node, std::vector<std::string>& names);

// The service the library registers.
EngineExpressionService& engine_expression_service();
// Registers the engine's service (done when the library loads; tests that swap in their own call it
// to put the engine's back).
void register_engine_expression_service();
