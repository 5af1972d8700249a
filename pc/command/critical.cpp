/*
 * Turns a DOS critical error into a line of text and a one-key question, repeated until the key
 * names an answer DOS permits. The flags in the high byte of AX decide both which choices are
 * shown and which keys are accepted, so the two agree.
 */
#include "pc/command/critical.h"

#include "pc/machine/machine.h"

#include <cctype>
#include <string>

namespace pc::command {

namespace {
void out(Machine& m, std::string_view s) {
    for (char c : s)
        m.video().teletype(u8(c));
    m.pump();
}

std::string trouble(u16 di) {
    switch (di & 0xFF) {
    case dos::critical::write_protect:
        return "write-protected";
    case dos::critical::not_ready:
        return "not ready";
    case dos::critical::general_failure:
        return "general failure";
    default:
        return "disk error";
    }
}
} // namespace

dos::CriticalAnswer ask_critical(Machine& m, const dos::CriticalError& e) {
    const u8 ah = u8(e.ax >> 8);
    // The low byte of AX counts drives from 0, so 2 gives 'C'. The letter is shown only when the
    // not_disk flag is clear.
    const char drive = char('A' + (e.ax & 0xFF));
    const bool ignore = ah & dos::critical::ignore_ok, retry = ah & dos::critical::retry_ok,
               fail = ah & dos::critical::fail_ok;
    std::string line = "\r\n";
    if (ah & dos::critical::not_disk)
        line += "Device " + trouble(e.di);
    else
        line += std::string("Drive ") + drive + ": " + trouble(e.di);
    line += (ah & dos::critical::write) ? " while writing\r\n" : " while reading\r\n";
    std::string question = "Abort";
    if (retry) question += ", Retry";
    if (ignore) question += ", Ignore";
    if (fail) question += ", Fail";
    question += "?";
    out(m, line);
    for (;;) {
        out(m, question);
        m.wait_key();
        // The cast keeps the low byte, the character, and drops the scan code above it.
        const char c = char(std::toupper(u8(*m.keyboard().take())));
        dos::CriticalAnswer a;
        bool ok = true;
        switch (c) {
        case 'A':
            a = dos::CriticalAnswer::abort;
            break;
        case 'R':
            a = dos::CriticalAnswer::retry, ok = retry;
            break;
        case 'I':
            a = dos::CriticalAnswer::ignore, ok = ignore;
            break;
        case 'F':
            a = dos::CriticalAnswer::fail, ok = fail;
            break;
        default:
            ok = false;
            break;
        }
        if (ok) {
            out(m, std::string(1, c) + "\r\n\r\n");
            return a;
        }
        out(m, "\r\n");
    }
}

} // namespace pc::command
