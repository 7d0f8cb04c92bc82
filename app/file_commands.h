#pragma once

#include "app/zv_action.h"
#include "app/zv_task.h"
#include "platform/core/common_commands.h"

// The design file commands of the File menu, and the program's Open Company and New Company.

// File > New (1010): a new design in a window of its own. It counts the new designs it made.
class FileNew : public ZVTask {
public:
    static constexpr unsigned short kId = 1010;

    FileNew();
    unsigned short Counter() const { return m_counter; }

protected:
    void Execute() override;

private:
    unsigned short m_counter = 0;
};

// File > Open (1020): an existing design in a window of its own.
class FileOpen : public ZVTask {
public:
    static constexpr unsigned short kId = 1020;

    FileOpen();

protected:
    void Execute() override;
};

// File > Close (1030): closes the active design; enabled while a design frame is active.
class FileClose : public ZVAction {
public:
    static constexpr unsigned short kId = 1030;

    FileClose();
    bool IsEnabled() const override;
    void Invoke() override;
};

// File > Save (1040): saves the active design; enabled while a design frame is active.
class FileSave : public ZVAction {
public:
    static constexpr unsigned short kId = 1040;

    FileSave();
    bool IsEnabled() const override;
    void Invoke() override;
};

// File > Save As (1050): saves a copy of the active design under a new name; enabled while a design
// frame is active.
class FileSaveAs : public ZVAction {
public:
    static constexpr unsigned short kId = 1050;

    FileSaveAs();
    bool IsEnabled() const override;
    void Invoke() override;
};

// File > Delete Design (1101): deletes an existing design file.
class FileDeleteDesignTask : public ZVTask {
public:
    static constexpr unsigned short kId = 1101;

    FileDeleteDesignTask();

protected:
    void Execute() override;
};

// File > Open Company (1110): the framework's, offered only while no design frame is active.
class FileOpenFolderTask : public kvOpenFolderTask {
public:
    bool IsEnabled() const override;
};

// File > New Company (1100): the framework's, offered only while no design frame is active.
class FileNewFolderTask : public kvNewFolderTask {
public:
    bool IsEnabled() const override;
};
