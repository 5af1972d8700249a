// What the interpreter says, in the terse one-line manner of its kind.
#pragma once

namespace pc::command::msg {

// Holds the interpreter's texts as plain C strings. Those with a % are printf formats, so a change
// to their conversions must be matched where the arguments are passed. None ends in a newline, so
// whoever prints one has to end the line.
constexpr const char* bad_command = "Unknown command or program name";
constexpr const char* not_found = "No such file";
constexpr const char* no_drive = "No such drive";
constexpr const char* no_dir = "No such directory";
constexpr const char* no_path = "Path not found";
constexpr const char* onto_itself = "A file cannot be copied onto itself";
constexpr const char* access = "Access refused";
constexpr const char* disk_full = "Not enough room on the disk";
constexpr const char* read_fault = "Cannot read the file";
constexpr const char* create_fault = "Cannot create the file";
constexpr const char* no_concat = "Concatenation (+, or wildcards into one file) is not supported";
constexpr const char* no_redirect = "Redirection and pipes are not supported";
constexpr const char* no_for = "FOR is not supported";
// Takes a C string, so a single switch letter has to be passed as a string, not as a char.
constexpr const char* bad_switch = "Invalid switch - %s";
constexpr const char* ren_fault = "Name already taken or file missing";
constexpr const char* md_fault = "Cannot make the directory";
constexpr const char* rd_fault = "Cannot remove the directory (missing, current or not empty)";
constexpr const char* missing_param = "A parameter is missing";
constexpr const char* bad_param = "Bad parameter";
constexpr const char* syntax = "Syntax error";
constexpr const char* env_full = "No room left in the environment";
constexpr const char* no_label = "No such label";
constexpr const char* batch_gone = "The batch file has gone";
constexpr const char* nesting = "Batch files nested too deeply";
constexpr const char* line_cut = "Line too long, cut";
constexpr const char* path_empty = "No search path";
constexpr const char* pause = "Press a key to go on . . .";
constexpr const char* terminate_batch = "Terminate batch job (Y/N)?";
constexpr const char* delete_all = "All files in directory will be deleted! Are you sure (Y/N)?";
constexpr const char* delete_one = "%s,    Delete (Y/N)?";
// The state goes in as a word: "on" gives "ECHO is on".
constexpr const char* echo_state = "ECHO is %s";
// The minor number is padded to two digits: 3 and 5 end the line with 3.05, not 3.5.
constexpr const char* version = "mirtel DOS %d.%02d";
// The count is right-aligned in nine columns, so 12 is printed after seven spaces.
constexpr const char* files_copied = "%9d file(s) copied";
constexpr const char* dos_exe = "%s is a real DOS program; this PC runs only its own";
constexpr const char* no_image = "%s is not a program";
// Both arguments are strings, so swapping them would still compile: the file goes first, the
// program it names second.
constexpr const char* not_built = "%s: the program %s is not part of this build";
constexpr const char* crashed = "%s stopped: %s";
constexpr const char* no_comspec = "Cannot start the command interpreter named by COMSPEC";

} // namespace pc::command::msg
