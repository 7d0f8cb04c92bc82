// Walks every account of a synthetic ledger of 100,000 accounts (1,000 accounts under each of 100
// prefixes, two years of monthly activity on both bases) through the GL module loaded as the
// program loads it, reading six amounts of each account. The ledger is made once per run with
// ledgcore-admin synth in a temporary folder.

#include "platform/core/plugin_registry.h"
#include "platform/kvio/kvio_data_file.h"
#include "platform/ledgcore_api.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Owns the temporary folder, the open ledger file and the cursor factory for as long as the
// benchmark needs them.
class SynthLedger {
public:
    SynthLedger() {
        // mkdtemp replaces the X characters in place, so the pattern must be a writable array and
        // not a pointer to a literal.
        char pattern[] = "/tmp/zv-bench-XXXXXX";
        if (!::mkdtemp(pattern)) {
            throw std::runtime_error("no temporary folder");
        }
        m_root = pattern;
        // The tool is looked up beside the running executable, so the working directory does not
        // matter.
        const std::string tool =
            fs::read_symlink("/proc/self/exe").parent_path().string() + "/ledgcore-admin";
        // 1,000 accounts under each of 100 prefixes give the 100,000 accounts; the fixed seed
        // keeps the input the same from run to run.
        const std::string command = "'" + tool + "' synth '" + m_root +
                                    "/synth' --accounts 1000 --prefixes 100 "
                                    "--years 2 --seed 7 > /dev/null";
        if (std::system(command.c_str()) != 0) {
            throw std::runtime_error("ledgcore-admin synth failed");
        }
        m_file = std::make_unique<kvioDataFile>(kvioFile::ReadOnly, kvioFile::Shared, 0, 0);
        if (m_file->PromptedOpen("GLM", 1, m_root + "/synth", 0, false, false, false) != kvioStatus::OK) {
            throw std::runtime_error("the synthetic ledger does not open");
        }
        const unsigned short module = platform::xdll_load_module(ledgcore::kModuleName);
        m_factory = reinterpret_cast<kvpoFactory>(xdll_get_function(module, ledgcore::kNewAccountCursor));
        if (!m_factory) {
            throw std::runtime_error("the GL module does not load");
        }
    }
    ~SynthLedger() {
        // The file is released before its folder is deleted. The error_code form of remove_all
        // reports a failure without throwing, which a destructor must not do.
        m_file.reset();
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    const kvioDataFile* File() const { return m_file.get(); }
    kvpoFactory Factory() const { return m_factory; }

private:
    std::string m_root;
    std::unique_ptr<kvioDataFile> m_file;
    kvpoFactory m_factory = nullptr;
};

// The first call builds the ledger and later calls return the same one. The benchmark calls this
// ahead of its timed loop, which keeps the costly setup out of the measurement.
SynthLedger& ledger() {
    static SynthLedger instance;
    return instance;
}

void BM_WalkAllAccountsReadingSixAmounts(benchmark::State& state) {
    SynthLedger& l = ledger();
    std::int64_t accounts = 0;
    for (auto _ : state) {
        // Each iteration makes and releases its own cursor object, so creating and opening it
        // count towards the measured time.
        kvpoIObject* object = l.Factory()();
        void* out = nullptr;
        object->GetInterface(kvpoInterfaceID("GL", glpoInterface::kAccountCursor), &out);
        auto* cursor = static_cast<glpoIAccountCursor*>(out);
        cursor->Open("", l.File());
        std::int64_t sum = 0;
        // Any status other than OK ends the walk, the end of the accounts and a read error alike.
        for (int s = cursor->FetchFirst(false); s == kvioStatus::OK; s = cursor->FetchNext(false)) {
            sum += cursor->GetAccrCurrentBalance().Hundredths() + cursor->GetAccrYTDNet().Hundredths() +
                   cursor->GetAccrAct(0).Hundredths() + cursor->GetAccrBalance1YrAgo().Hundredths() +
                   cursor->GetCashCurrentBalance().Hundredths() + cursor->GetAccrDebitYTD().Hundredths();
            ++accounts;
        }
        // Using the sum keeps the compiler from dropping the additions as dead code.
        benchmark::DoNotOptimize(sum);
        object->Release();
    }
    // Accounts add up over all iterations: five full walks of 100,000 give 500,000, and 2 seconds
    // for them would show as 4 microseconds per account.
    state.SetItemsProcessed(accounts);
    // Seconds per account (printed with its SI prefix: "u" for microseconds).
    state.counters["per_account"] = benchmark::Counter(
        static_cast<double>(accounts), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_WalkAllAccountsReadingSixAmounts)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
