#pragma once
// The escapes of the saved text, as libxml2's output escape functions: they
// turn UTF-8 |in| into as much escaped text in |out| as fits, setting both
// lengths to what was used. Only xml/*.cpp include this header.
namespace ltc {

// Element text: &, < and > become entity references and a carriage return the
// character reference &#13;, so that every CR is read back as one; a line feed
// is written as CR LF, which a parser reads back as the line feed. A comment's
// CR LF line ends reach the file as CR LF (the writer hands them in as line
// feeds) and the reader of comments turns them into CR LF again.
int EscapeText(unsigned char* out, int* outLength, const unsigned char* in, int* inLength);

// An attribute value in double quotes: &, <, > and " become entity references,
// and tab, line feed and carriage return character references, so that a
// parser's value normalisation gives each back.
int EscapeAttribute(unsigned char* out, int* outLength, const unsigned char* in, int* inLength);

}  // namespace ltc
