// The help texts of cairn and its commands, English in the source (the catalogue
// translates them). Each line fits 80 columns, in every language.
#include "cli/cli_text.h"

namespace ltpk::cli::msg {

// The literal is raw, as are those below: quotes need no escape, backslashes print as they stand,
// and a closing parenthesis followed directly by a double quote would end the text early. It opens
// on the same line as its first word so that no blank line comes first, and it ends with its own
// line feed. Option descriptions start after 17 columns: 2 spaces, 13 characters for "-V,
// --version" and 2 more spaces. A new command needs a line here as well as a help text of its own.
const Text kProgramHelp = N_(R"(Usage: cairn COMMAND [OPTIONS] [ARGUMENTS]

Builds, shows, checks and unpacks Cairn documents (.cr) and Cairn archives
(.cra), and keeps the account and proxy store, without the window.

Commands:
  build      build a document from files and URLs, as the window's Save does
  edit       change the names, items or code of a .cr or .cra file
  show       print the document of a .cr or .cra file
  extract    unpack the attachments of a .cra archive into a folder
  check      read a .cr or .cra file completely and report the first problem
  accounts   list, add or remove the stored accounts and proxies

"cairn COMMAND --help" tells more about one command.

Options:
  -h, --help     show this help
  -V, --version  show the program's version

The encryption code is never given as an argument (other users can read those):
it is read from the first line of the file named by --code-file, taken from the
environment variable LTPK_CODE, or asked on the terminal without echo.

Long archive work draws a progress bar on standard error when that is a
terminal (a command's -q or --quiet turns it off; Ctrl-C stops the work
cleanly). Output is UTF-8; errors go to standard error. Exit status: 0 success,
1 failure, 2 wrong usage.

Examples:
  cairn build -o photos --name Photos --title 2024 ~/photos/*.jpg
  cairn build -o links --name Links http://example.com/a ftp://example.com/b
  find docs -type f | cairn build -o docs --name Docs --encrypt -
  cairn show photos.cra
  cairn check photos.cra && cairn extract photos.cra ./unpacked
  cairn accounts add ftp-main --server ftp.example.com --user alice
)");

// The two usage forms are two modes, and options marked "with --from" belong to the second. --name
// is required in the first only, since in the second the whole document comes from the text.
// --code-file does double duty: it says where the code is read and also asks for encryption, which
// is why TextSave::encrypt stands for either option. The longest option sets the description
// column: 6 spaces, 19 characters for "--save-as ITEM=NAME" and 2 spaces make 27, so a longer one
// would move every description.
const Text kBuildHelp = N_(R"(Usage: cairn build -o OUT --name NAME [OPTIONS] ITEM...
       cairn build -o OUT --from FILE [--carry-from ARCHIVE] [OPTIONS]

Builds one Cairn document from the items, with the checks, messages and result
of the window's Save. An ITEM is a local file, a local folder (every file
inside it, subfolders included, is added), a file:// URL, or an FTP or HTTP
URL; relative paths are taken from the current folder. "-" reads items from
standard input, one per line, and --files-from FILE from FILE; with --null each
name ends with a NUL byte instead (find -print0), so that names may hold line
feeds. A list that holds local files is written as a Cairn archive that carries
them (.cra), any other as a plain Cairn (.cr); an OUT without an extension gets
the one that fits. OUT is replaced when it exists, and only when the save
succeeds. An OUT that is one of the items or lies inside an item folder is
refused, and so is an existing OUT that is neither a Cairn nor a Cairn archive,
unless --force is given.

Every item gets a save name, the name the downloading client saves it under:
the last part of its path or URL. A save name that is empty or already taken by
another item is an error that names both items, unless --save-as settles it.

With --from, the whole document comes from the JSON in FILE ("-": standard
input), the text that cairn show --json prints, every field of the format
included; the schema cairn-document.schema.json in the data folder describes
it. An attachment names its local file with "path" (relative to the folder of
FILE); one without "path" is the record of its name in ARCHIVE, copied as it
is. A text that cannot be used is refused with the JSON pointer of the value
and why (status 2), and nothing is written.

Options:
  -o, --output OUT         the file to write
      --name NAME          the document's name (required)
      --title TITLE        its title (none unless given)
      --subtitle TEXT      its subtitle
      --temp-folder        the client downloads into its temporary folder
                           (__tmp___)
      --encrypt            encrypt the attached files, with the code from
                           --code-file, from LTPK_CODE, or asked twice on the
                           terminal
      --code-file FILE     encrypt with the code on the first line of FILE
      --save-as ITEM=NAME  save ITEM (as given) under NAME; may be repeated
      --threads N          pack on N threads (1: one thread; default: the
                           setting [archive] Threads, or every core)
      --from FILE          build the document that the JSON in FILE describes
      --carry-from FILE    with --from: the archive that holds the attachments
                           without "path"
      --decrypt            with --from: save the attachments in clear
  -T, --files-from FILE    add the items named in FILE ("-": standard input),
                           after the ITEMs; may be repeated
      --null               the names in - and --files-from end with NUL bytes
  -f, --force              replace OUT even when it is not a Cairn
  -q, --quiet              no progress bar
  -h, --help               show this help

The path of the written file is printed on standard output.
)");

// The order $VISUAL, $EDITOR, vi repeats what ChosenEditor does and must change with it; a
// variable that is set but empty counts as missing there, so an empty VISUAL with EDITOR=ed runs
// ed. Two codes can be in play in one run: --code-file opens the attachments as they are, while
// --new-code-file sets the one they are saved under, a split that TextSave keeps as carriedCode
// and newCode. Descriptions start after 28 columns, from 6 spaces, 20 characters for
// "--new-code-file FILE" and 2 spaces.
const Text kEditHelp = N_(R"(Usage: cairn edit [OPTIONS] FILE
       cairn edit --list FILE

Opens a Cairn or a Cairn archive that the window's Save (or cairn build) wrote,
as the window's Open does, changes what the options say and saves it again with
the window's Save. The attachments of an archive are carried into the new file
record by record, never unpacked and packed again. Without -o, FILE is
replaced, and only when the save succeeds; an edit that turns a .cr into an
archive or back needs -o, and so does FILE "-", which reads the document from
standard input. A document the list cannot represent is refused; cairn show
prints it whole, and --json-edit edits it whole.

With --json-edit, the document opens as its JSON text (the text cairn show
--json prints) in $VISUAL, else $EDITOR, else vi. When the editor ends, the
text is read as cairn build --from reads it (an attachment's "path" from the
current folder) and written to FILE, the attachments carried; a text that is
refused opens again with the reason on top, and leaving it unsaved abandons
the edit without a change.

When the archive's attachments are encrypted, their code is read from
--code-file, taken from LTPK_CODE, or asked on the terminal. The new file keeps
that code, unless --new-code-file gives another (the attachments are then
re-keyed, not recompressed) or --decrypt saves them in clear.

Options:
      --list                print the items as the window lists them and change
                            nothing
      --name NAME           the new name
      --title TITLE         the new title (empty: none)
      --subtitle TEXT       the new subtitle (empty: none)
      --add ITEM            add a file, folder or URL, as cairn build takes it;
                            may be repeated
      --remove NAME         remove the item saved under NAME; may be repeated
      --rename OLD=NEW      save the item saved under OLD as NEW; may be
                            repeated
  -o, --output OUT          write OUT instead of replacing FILE
  -f, --force               replace the file even when its mode does not let
                            you write it
      --code-file FILE      the attachments' code on the first line of FILE
      --new-code-file FILE  encrypt the attachments under the code on the first
                            line of FILE
      --decrypt             save the attachments in clear
      --json-edit           edit the whole document as JSON in $VISUAL or
                            $EDITOR
  -q, --quiet               no progress bar
  -h, --help                show this help

The path of the written file is printed on standard output.
)");

// The tree's order is the one in which WalkDocument hands over the parts: the document with its
// browse entries, each task with its sources and then its attachments, and last the unnamed
// records. A record counts as named when a carried attachment points at its offset, not when the
// names agree: of two records called a.txt, the one no attachment points at is listed as unnamed.
// The \n and \x1b in the text are meant to be read as typed, which works because the literal is
// raw.
const Text kShowHelp = N_(R"(Usage: cairn show [--json] FILE

Prints the document of a Cairn (.cr) or a Cairn archive (.cra) as a tree: its
information, browse entries, tasks with their sources, file lists and files,
and the attachments of an archive with their sizes, and every record of the
archive that the document does not name (an extraction never writes those).
Control characters in texts are shown escaped (\n, \x1b). No code is needed.

Options:
      --json     print one JSON object instead, for scripts
  -v, --verbose  also show the library's note of the loaded document
  -h, --help     show this help
)");

// The attachments can be fewer than the archive's records: with 5 records of which the document
// names 4, four files come out, and the fifth is seen only through show or check. --code-file
// merely supplies the code that opens the attachments here, whereas in build it also turns
// encryption on. The order of file, LTPK_CODE and terminal is spelled out in several of these
// texts, and the sentence on the default of --threads stands in build and check too, so a change
// to either has to be made in each place.
const Text kExtractHelp = N_(R"(Usage: cairn extract [OPTIONS] FILE.cra DIR

Unpacks the attachments of a Cairn archive into DIR (made when missing) and
prints the path of each unpacked file. Only the attachments the document names
are unpacked, and all of them or none: each goes to a temporary file in DIR
first, and only when every one came out whole do they take their names. A file
of DIR that has an attachment's name is not replaced unless --force is given.
When the archive says its attachments are encrypted, the code is read from
--code-file, taken from LTPK_CODE, or asked on the terminal; a missing or wrong
code is an error.

Options:
      --code-file FILE   the code on the first line of FILE
  -f, --force            replace files of DIR that have the attachments' names
      --threads N        unpack on N threads (1: one thread; default: the
                         setting [archive] Threads, or every core)
  -q, --quiet            no progress bar
  -v, --verbose          also show the library's note of each loaded document
  -h, --help             show this help
)");

// The usage forms show which options go together: --jobs, --timeout, --proxy and --json need
// --sources, while --code-file and --threads serve the reading of the file itself. The two request
// limits combine: with the default of 8 jobs and at most 2 to one server, a document whose files
// all lie on one server gets 2 requests at a time, and it takes four servers to reach 8. These
// numbers and the 10 seconds are plain text, tied to no constant, so a changed default must be
// changed here by hand.
const Text kCheckHelp = N_(R"(Usage: cairn check [OPTIONS] FILE
       cairn check --sources [--jobs N] [--timeout S] [--proxy NAME] [--json]
                   FILE

Reads a Cairn or a Cairn archive completely, writing nothing: the document
against the schema, and for an archive its header, index and every position
check, and every attachment's gzip stream with its check value and length, and
the size the document records for it (decrypted first when the attachments are
encrypted: the code comes from --code-file, LTPK_CODE or the terminal). Records
the document does not name are reported. Prints "FILE: ok", or the problem with
exit status 1.

With --sources, every file of every HTTP and FTP source is asked for on its
server instead, as the downloading client asks: HTTP with HEAD (GET of one byte
where HEAD is refused), redirects followed; FTP with the source's account from
the store (anonymous when it names none), SIZE and MDTM, or the folder's
listing for an mget list. One line per file: "URL: ok" with its size and time,
or the reason. Exit status 0 when every file answered, 1 when one did not.

Options:
      --code-file FILE   the code on the first line of FILE
      --threads N        check on N threads (1: one thread; default: the
                         setting [archive] Threads, or every core)
      --sources          ask the servers for the document's files
  -j, --jobs N           with --sources: at most N requests at once (default 8;
                         at most 2 to one server)
      --timeout S        with --sources: give up on a request after S seconds
                         (default 10)
      --proxy NAME       with --sources: every request through the stored proxy
                         NAME (else the http_proxy, ftp_proxy and no_proxy
                         variables)
      --json             with --sources: the report as a JSON array
  -q, --quiet            no progress bar
  -v, --verbose          also show the library's note of each loaded document,
                         and with --sources each request (passwords masked)
  -h, --help             show this help
)");

// The usage forms carry rules that the option list does not repeat. The bar between
// --password-file and --no-password means one or the other, and with neither the password is asked
// for. --protocol is missing from the proxy form, so its ftp default concerns accounts alone, and
// --json belongs to list. A source refers to its account by name, as SourceView::account shows, so
// an account that is removed and added again to change it should keep its NAME, or the documents
// that use it no longer find it.
const Text kAccountsHelp = N_(R"(Usage: cairn accounts list [--json]
       cairn accounts add NAME --server HOST [--user USER]
                          [--protocol ftp|http] [--port N]
                          [--password-file FILE | --no-password]
       cairn accounts add --proxy NAME --server HOST [--port N] [--user USER]
                          [--password-file FILE | --no-password]
       cairn accounts remove [--proxy] NAME

The account and proxy store of this user: the server accounts that the sources
of a Cairn name, and the proxy servers. A name is added once; remove it to
change it. Passwords are never printed: add asks for one twice on the terminal
without echo, or reads the first line of --password-file.

Options:
      --proxy               a proxy instead of an account
      --server HOST         the server's name
      --user USER           the user name
      --protocol ftp|http   the account's protocol (ftp unless given)
      --port N              the port (none unless given)
      --password-file FILE  the password on the first line of FILE
      --no-password         store no password
      --json                list as one JSON object
  -h, --help                show this help
)");


}  // namespace ltpk::cli::msg
