#pragma once

namespace testsupport {

// The QApplication of a test process, made on first call and kept to the end (offscreen under
// ctest). Widget tests need it; tests that only draw can use it as well.
void ensureApplication();

} // namespace testsupport
