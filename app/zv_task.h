#pragma once

#include <string>
#include <utility>

#include "platform/core/kv_task.h"

// The program's tasks: a start runs the framework's start and then the task's body.
class ZVTask : public kvTask {
public:
    ZVTask(std::string name, unsigned short flags, unsigned short id, unsigned short image)
        : kvTask(std::move(name), flags, id, image, {}, {}) {}

    void Start() override {
        kvTask::Start();
        Execute();
    }

protected:
    // The body; it ends the task once.
    virtual void Execute() {}
};
