/*
 * Keeps the single registered service pointer, null until one is set, and looks up descriptions
 * through it, with an empty text standing in when there is none.
 */
#include "model/field_description_service.h"

namespace {
FieldDescriptionService* g_service = nullptr;
}

FieldDescriptionService* field_description_service() {
    return g_service;
}

FieldDescriptionService* set_field_description_service(FieldDescriptionService* service) {
    FieldDescriptionService* previous = g_service;
    g_service = service;
    return previous;
}

std::string describe_gl_field(const std::string& code, const GlmDataFile* glm) {
    return g_service != nullptr ? g_service->GetFieldDescription(code, glm) : std::string();
}
