#pragma once

#include <string>
#include <vector>

class GlmDataFile;

// What the stored records need of the expression language, which the statement engine provides:
// old expression texts are brought into the stored form, and designs list the accumulators their
// expressions use. The engine registers its service when the library starts; tests register a fake.
class ExpressionService {
public:
    virtual ~ExpressionService() = default;

    // Parses `text` in the version-1 syntax (against the folder's accumulators) and puts the text
    // in the current stored form into `stored`. False when the text does not parse; `stored` then
    // holds whatever the parser gave back. Without `glm` the current company's GL master file is used.
    virtual bool ConvertVersion1Expression(const std::string& text, const GlmDataFile* glm,
                                           std::string& stored) = 0;

    // The names of the accumulators that a stored expression uses, in the order they appear.
    virtual std::vector<std::string> AccumulatorNamesUsed(const std::string& stored,
                                                          const GlmDataFile* glm) = 0;
};

// The registered service, or null when none is.
ExpressionService* expression_service();

// Registers the service (not owned; null unregisters) and returns the one registered before.
ExpressionService* set_expression_service(ExpressionService* service);
