/*
 * Passes an exception's message to the command log unless it is empty.
 */
#include "model/zv_exception.h"

#include "platform/core/command_log.h"

void ZVException::LogMessage(unsigned short commandId) const {
    if (!m_message.empty()) {
        x_log(commandId, m_message);
    }
}
