// DOS error codes and the result type every kernel service returns: a value
// or the DOS error code, never a flag plus an error kept somewhere else.
#pragma once
#include "pc/base/expected.h"
#include "pc/base/types.h"

namespace pc::dos {

// The codes INT 21h puts in AX with the carry flag set.
enum class DosError : u16 {
    invalid_function = 0x01,
    file_not_found = 0x02,
    path_not_found = 0x03,
    too_many_open_files = 0x04,
    access_denied = 0x05,
    invalid_handle = 0x06,
    invalid_access = 0x0C,
    invalid_data = 0x0D,
    invalid_drive = 0x0F,
    current_directory = 0x10, // attempt to remove the current directory
    not_same_device = 0x11,
    no_more_files = 0x12,
    seek_error = 0x19,
    write_protected = 0x13,
    not_ready = 0x15,
    write_fault = 0x1D,
    read_fault = 0x1E,
    general_failure = 0x1F,
    disk_full = 0x27, // DOS 4+: insufficient disk space
    file_exists = 0x50,
};

template <class T = void> using Result = expected<T, DosError>;

// The DOS error for a host errno, `other` for the ones without a match.
DosError from_errno(int e, DosError other);

} // namespace pc::dos
