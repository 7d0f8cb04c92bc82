#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/app/child_process.h"
#include "tests/engine/golden.h"
#include "tests/support/temp_company.h"

namespace {

using childprocess::Outcome;
namespace fs = std::filesystem;

constexpr const char* kCompanyName = "Demo Manufacturing Company";
// The statements of the group "Default Statements", in its order.
const std::vector<std::string> kTitles{"Income Statement", "Balance Sheet", "Trial Balance",
                                       "Monthly Comparison Statement"};

std::string last_line(const std::string& text) {
    std::istringstream in(text);
    std::string last;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            last = line;
        }
    }
    return last;
}

std::string tool(const std::string& name, const std::vector<std::string>& args) {
    const Outcome outcome = childprocess::run(name, args);
    EXPECT_EQ(outcome.exitCode, 0) << name << ": " << outcome.err;
    return outcome.out;
}

// The text of each page of a PDF.
std::vector<std::string> page_texts(const std::string& pdf) {
    const std::string info = tool("pdfinfo", {pdf});
    std::smatch match;
    if (!std::regex_search(info, match, std::regex(R"(\nPages: +(\d+)\n)"))) {
        ADD_FAILURE() << info;
        return {};
    }
    const int pages = std::stoi(match[1].str());
    std::vector<std::string> texts;
    for (int page = 1; page <= pages; ++page) {
        const std::string n = std::to_string(page);
        texts.push_back(tool("pdftotext", {"-layout", "-f", n, "-l", n, pdf, "-"}));
    }
    return texts;
}

// "WxH" of each page of a PDF, in points.
std::vector<std::string> page_sizes(const std::string& pdf, std::size_t pages) {
    const std::string info = tool("pdfinfo", {"-f", "1", "-l", std::to_string(pages), pdf});
    std::vector<std::string> sizes;
    const std::regex size(R"(Page +\d+ size: +([\d.]+) x ([\d.]+) pts)");
    for (std::sregex_iterator i(info.begin(), info.end(), size), end; i != end; ++i) {
        sizes.push_back((*i)[1].str() + "x" + (*i)[2].str());
    }
    return sizes;
}

// The README's main job on a fresh demo company in a temporary folder, run as a user on a machine
// without a display would: scripts/demo.sh over the built programs.
class DemoJob : public testing::Test {
protected:
    Outcome RunJob() const {
        return childprocess::run(
            "bash", {std::string(ZV_TEST_SOURCE_DIR) + "/../scripts/demo.sh", ZV_BUILD_DIR, Company()});
    }
    std::string Company() const { return m_dir.file("demo"); }

    testsupport::TempDir m_dir;
};

TEST_F(DemoJob, PrintsTheDemoStatementsToANewPdfEachRun) {
    const Outcome first = RunJob();
    ASSERT_EQ(first.exitCode, 0) << first.out << first.err;
    const std::string prefix = "Statements printed to: ";
    const std::string line = last_line(first.out);
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << first.out;
    const std::string pdf = line.substr(prefix.size());
    EXPECT_EQ(fs::path(pdf).parent_path(), fs::path(Company()) / "output");
    ASSERT_TRUE(fs::exists(pdf)) << pdf;

    // Every page carries the company's name in its header; each statement starts on a page of its
    // own with "Page 1", in the group's order, and only the comparison is landscape.
    const std::vector<std::string> pages = page_texts(pdf);
    ASSERT_GE(pages.size(), kTitles.size());
    const std::vector<std::string> sizes = page_sizes(pdf, pages.size());
    ASSERT_EQ(sizes.size(), pages.size());
    std::vector<std::string> starts;
    for (std::size_t i = 0; i < pages.size(); ++i) {
        SCOPED_TRACE("page " + std::to_string(i + 1));
        EXPECT_NE(pages[i].find(kCompanyName), std::string::npos) << pages[i];
        std::string title;
        for (const std::string& candidate : kTitles) {
            if (pages[i].find(candidate) != std::string::npos) {
                title = candidate;
            }
        }
        ASSERT_FALSE(title.empty()) << pages[i];
        if (std::regex_search(pages[i], std::regex(R"(\bPage 1\b)"))) {
            starts.push_back(title);
        }
        EXPECT_EQ(sizes[i], title == "Monthly Comparison Statement" ? "792x612" : "612x792");
    }
    EXPECT_EQ(starts, kTitles);

    // The balance sheet balances.
    const auto balance = std::find_if(pages.begin(), pages.end(), [](const std::string& page) {
        return page.find("Balance Sheet") != std::string::npos;
    });
    ASSERT_NE(balance, pages.end());
    std::smatch assets;
    std::smatch liabilities;
    ASSERT_TRUE(std::regex_search(*balance, assets, std::regex(R"(\nTotal Assets +\$ ([\d,]+\.\d\d) *\n)")))
        << *balance;
    ASSERT_TRUE(std::regex_search(*balance, liabilities,
                                  std::regex(R"(\nTotal Liabilities and Equity +\$ ([\d,]+\.\d\d) *\n)")))
        << *balance;
    EXPECT_EQ(assets[1].str(), liabilities[1].str());
    EXPECT_NE(assets[1].str(), "0.00");

    // A second run prints again into a new file and leaves the first as it was.
    const std::string bytes = testsupport::readBytes(pdf);
    const Outcome second = RunJob();
    ASSERT_EQ(second.exitCode, 0) << second.out << second.err;
    const std::string again = last_line(second.out).substr(prefix.size());
    EXPECT_NE(again, pdf);
    EXPECT_TRUE(fs::exists(again));
    EXPECT_EQ(testsupport::readBytes(pdf), bytes);

    // The same run rendered as text, against the golden checked by hand.
    const Outcome text =
        childprocess::run(ZV_PROGRAM, {"--company", Company(), "--background", "1103", "--format", "text"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    const std::string path = last_line(text.out);
    EXPECT_EQ(fs::path(path).extension(), ".txt");
    const std::string actual = testsupport::readBytes(path);
    EXPECT_EQ(actual, golden_text("app/data/demo_statements.txt", actual));
}

} // namespace
