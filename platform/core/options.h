#pragma once

#include <string>

// Options stored per command: the choices of an interactive run, kept in the current company's
// store under the command's id and a record number, so that an unattended run of the same command
// can replay them. Records are bytes, kept exactly as given (zero bytes included).
//
// All functions answer non-zero on success and 0 on failure (no current company, a size of 0 or
// less, no buffer, a store that cannot be written).

// Stores `size` bytes of `data` as record `optionNumber` of the command, replacing what was there.
// `flag` is kept with the record (the callers mark records that hold text with 1).
short xm_put_options(unsigned short commandId, const void* data, short size, short optionNumber, short flag);

// Reads record `optionNumber` of the command into `buffer` when it was stored with exactly `size`
// bytes; a record of another size is not the layout the caller expects and is not read. When
// nothing is read, the buffer is filled with zero bytes. `flag` and `flag2` are accepted for the
// callers' layouts and do not change what is read.
short xm_get_options(unsigned short commandId, void* buffer, short size, short optionNumber, short flag,
                     short flag2);

// The description of the command's stored options, shown in the list of stored runs.
short xm_put_option_desc(unsigned short commandId, const std::string& text);
std::string xm_get_option_desc(unsigned short commandId);

// Removes every stored record and the description of the command.
short xm_delete_options(unsigned short commandId);
