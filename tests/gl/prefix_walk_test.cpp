// The prefix walk every prefix-group expansion is built on: what it hands the visit and how it
// tells the caller the walk ended, on a company whose operator may see prefix A 01 only.

#include "gl/prefix_walk.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/gl/rls_fixture.h"

namespace {

using rlstest::RlsCompany;

std::string parts(const WalkedPrefix& p) {
    return p.a + "." + p.b + "." + p.c;
}

struct WalkCase {
    const char* what;
    int level;
    PrefixParent parent;
    int stop_after;      // visits before the visit asks to stop; 0 never
    const char* fail_at; // a key whose read fails (99)
    const char* visits;  // each "a.b.c:verdict"
    const char* end;     // how the walk ended, the status of the last fetch and the key after it
};

std::string end_text(const WalkEnd& end) {
    const char* how = end.stopped        ? "stopped"
                      : end.past_parent  ? "past"
                      : end.ReadFailed() ? "failed"
                                         : "end";
    return std::string(how) + " " + std::to_string(end.status()) + " " + parts(end.last);
}

TEST(PrefixWalk, VisitsAndEnds) {
    RlsCompany company({"011020", "011021", "012030", "021040"});
    company.SetGrants({{1, "01", "01"}});
    platform::record_security_flush();
    const WalkCase cases[] = {
        {"every A", 1, PrefixParent(), 0, "", "01..:4 02..:2", "end 12 .."},
        {"every A+B+C", 3, PrefixParent(), 0, "", "01.10.20:4 01.10.21:4 01.20.30:4 02.10.40:2", "end 12 .."},
        {"under A", 3, PrefixParent("01"), 0, "", "01.10.20:4 01.10.21:4 01.20.30:4", "past 23 02.10.40"},
        {"under A+B", 3, PrefixParent("01", "10"), 0, "", "01.10.20:4 01.10.21:4", "past 0 01.20.30"},
        {"A+B under A", 2, PrefixParent("01"), 0, "", "01.10.:4 01.20.:4", "past 23 02.10."},
        {"under the last A, to the end", 3, PrefixParent("02"), 0, "", "02.10.40:2", "end 12 .."},
        {"a parent the GL lacks, between two", 2, PrefixParent("01", "15"), 0, "", "", "past 0 01.20."},
        {"a parent past the last prefix", 3, PrefixParent("03"), 0, "", "", "end 12 .."},
        {"the visit stops the walk", 3, PrefixParent(), 2, "", "01.10.20:4 01.10.21:4", "stopped 0 01.10.21"},
        {"a read that fails", 3, PrefixParent("01"), 0, "011021", "01.10.20:4", "failed 99 01.10.21"},
    };
    for (const WalkCase& c : cases) {
        SCOPED_TRACE(c.what);
        rlstest::prefix_reads().failAt = c.fail_at;
        std::string visits;
        int count = 0;
        const WalkEnd end = walk_prefixes(c.level, c.parent, company.Glm(), [&](const WalkedPrefix& p) {
            visits += (visits.empty() ? "" : " ") + parts(p) + ":" + std::to_string(p.verdict);
            return ++count == c.stop_after ? WalkStep::Stop : WalkStep::Next;
        });
        EXPECT_EQ(visits, c.visits);
        EXPECT_EQ(end_text(end), c.end);
    }
    rlstest::prefix_reads().failAt.clear();
}

} // namespace
