#include <memory>
#include <string>

#include "ledgcore/module_objects.h"
#include "ledgcore/plugin_object.h"

#include "platform/core/account_key.h"
#include "platform/core/list_chooser.h"
#include "platform/kvio/kvio_data_file.h"

namespace ledgcore {

namespace {

// Releases a plug-in object when it goes.
struct Releaser {
    void operator()(kvpoIObject* object) const {
        if (object != nullptr) {
            object->Release();
        }
    }
};

template <class Cursor>
std::unique_ptr<Cursor, Releaser> open_cursor(kvpoIObject* object, short interfaceNumber) {
    void* out = nullptr;
    if (object == nullptr || !object->GetInterface(kvpoInterfaceID("GL", interfaceNumber), &out)) {
        if (object != nullptr) {
            object->Release();
        }
        return nullptr;
    }
    return std::unique_ptr<Cursor, Releaser>(static_cast<Cursor*>(out));
}

// Every account of a cursor in key order, shown formatted with its title.
template <class Cursor>
void list_entries(Cursor& cursor, short section, platform::ListChoiceRequest& request) {
    for (auto s = cursor.FetchFirst(false); s == kvioStatus::OK; s = cursor.FetchNext(false)) {
        const std::string account = cursor.GetAccount().Text();
        request.entries.push_back(
            {account, xk_format_field(kGLAccountKey, section, account) + "   " + cursor.GetTitle().Text()});
    }
}

// The account lister: the company's accounts, or its base accounts, in a list the user picks from.
// The module shows no window of its own: the list goes to the list chooser the program installs.
class AccountListerObject final : public PluginObject<glpoIAccountLister> {
public:
    AccountListerObject() : PluginObject(glpoInterface::kAccountLister) {}

    bool ListAccounts(long, unsigned short fileNumber, std::string& account, long, long, bool full,
                      long) override {
        const kvioDataFile file(static_cast<short>(fileNumber), 0);
        platform::ListChoiceRequest request;
        request.start = account;
        if (full) {
            request.title = "Accounts";
            auto cursor =
                open_cursor<glpoIAccountCursor>(new_account_cursor(), glpoInterface::kAccountCursor);
            if (cursor == nullptr || cursor->Open(kvAlpha(std::string()), &file) != kvioStatus::OK) {
                return false;
            }
            list_entries(*cursor, 0, request);
        } else {
            request.title = "Base Accounts";
            auto cursor = open_cursor<glpoIBaseAccountCursor>(new_base_account_cursor(),
                                                              glpoInterface::kBaseAccountCursor);
            if (cursor == nullptr || cursor->Open(kvAlpha(std::string()), &file) != kvioStatus::OK) {
                return false;
            }
            list_entries(*cursor, 7, request);
        }
        std::string picked;
        if (!platform::runListChooser(request, picked)) {
            return false;
        }
        account = picked;
        return true;
    }
};

} // namespace

kvpoIObject* new_account_lister() {
    return new AccountListerObject();
}

} // namespace ledgcore
