/*
 * Wraps the GL module's fiscal-entity object in a pointer that releases it.
 */
#include "gl/fiscal_entity.h"

#include "gl/plugin_object.h"
#include "platform/ledgcore_api.h"

FiscalEntityPtr make_fiscal_entity() {
    return FiscalEntityPtr(
        create_gl_object<glpoIFiscalEntityInfo>(kGLFiscalEntity, glpoInterface::kFiscalEntityInfo));
}
