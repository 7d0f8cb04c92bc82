#pragma once

#include <string>

class GlmDataFile;

// The descriptions of GL field codes come from the field definitions of the GL master file, which the
// GL layer reads; the stored records ask for them through this interface, so the model needs none of
// the GL layer's headers. The GL layer registers its service when the library starts; tests may
// register a fake.
class FieldDescriptionService {
public:
    virtual ~FieldDescriptionService() = default;

    // The description of `code` ("ACRBAL") from the field definitions of `glm`; "" for a code the
    // file does not define.
    virtual std::string GetFieldDescription(const std::string& code, const GlmDataFile* glm) = 0;
};

// The registered service, or null when none is.
FieldDescriptionService* field_description_service();

// Registers the service (not owned; null unregisters) and returns the one registered before.
FieldDescriptionService* set_field_description_service(FieldDescriptionService* service);

// The description of `code` through the registered service; "" when none is registered.
std::string describe_gl_field(const std::string& code, const GlmDataFile* glm);
