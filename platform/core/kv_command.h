#pragma once

#include <string>
#include <vector>

// A command of the framework's registry: every menu and tool-bar entry is one, found under its
// 16-bit id. Creating a command registers it under its id; deleting it unregisters it. When two
// commands share an id the newer one is found.
class kvCommand {
public:
    kvCommand(std::string name, unsigned short id, unsigned short image = 0);
    virtual ~kvCommand();
    kvCommand(const kvCommand&) = delete;
    kvCommand& operator=(const kvCommand&) = delete;

    unsigned short ID() const { return m_id; }
    const std::string& Name() const { return m_name; }
    unsigned short Image() const { return m_image; }
    const std::string& Description() const { return m_description; }
    void SetDescription(const std::string& text) { m_description = text; }

    // Whether the command may be chosen now; asked for each menu and tool-bar entry.
    virtual bool IsEnabled() const { return true; }

private:
    std::string m_name;
    unsigned short m_id;
    unsigned short m_image;
    std::string m_description;
};

// A command that is invoked and ends at once (no run, no status).
class kvAction : public kvCommand {
public:
    kvAction(std::string name, unsigned short id, unsigned short image = 0, unsigned short flags = 0);

    unsigned short Flags() const { return m_flags; }
    virtual void Invoke() = 0;

private:
    unsigned short m_flags;
};

class kvTask;

namespace platform {

// The task registered under `id`, newest first; null when none is (or the command of that id is
// an action).
kvTask* findTask(unsigned short id);
// The action registered under `id`, newest first; null when none is.
kvAction* findAction(unsigned short id);
// The ids of every registered command, in the order they were registered.
std::vector<unsigned short> registeredCommandIds();

} // namespace platform
