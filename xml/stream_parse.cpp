#include "xml/stream_parse.h"

#include <libxml/parserInternals.h>
#include <sched.h>

#include <optional>
#include <string>
#include <exception>
#include <thread>
#include <vector>

#include "model/exceptions.h"
#include "xml/dom_document.h"
#include "xml/input_tee.h"
#include "xml/xml_input.h"

namespace ltc {
namespace {

// What rides in the parser's private pointer: the parser's user data stays its
// own context (RefuseDocumentType needs it).
struct StreamState {
  XmlEvents& events;
  GuardedInput& input;
  // A handler refused the document: no more events go on, and the input ends.
  // The parser is not stopped in a handler: the schema plug hands the same
  // event (pointing into the parser's buffers) to its validator afterwards.
  bool refused = false;
  // The character data of the text node being read: a DOM refuses a text node
  // over libxml2's limit, and so does the stream (the parser limits each CDATA
  // section itself). Markup between texts, a CDATA section among them, begins a new one.
  std::size_t textLength = 0;
};

StreamState& StateOf(void* context) {
  return *static_cast<StreamState*>(static_cast<xmlParserCtxtPtr>(context)->_private);
}
XmlEvents& EventsOf(void* context) { return StateOf(context).events; }

void Refuse(void* context) {
  StreamState& state = StateOf(context);
  state.refused = true;
  state.input.stopped = true;
}

void EndText(void* context) { StateOf(context).textLength = 0; }

// False, with the parse stopped, when |length| more bytes make the text node too long.
bool TakeText(void* context, int length, bool cdata) {
  StreamState& state = StateOf(context);
  if (cdata) {
    state.textLength = 0;
    return true;
  }
  state.textLength += static_cast<std::size_t>(length);
  if (state.textLength <= XML_MAX_TEXT_LENGTH) return true;
  Refuse(context);
  return false;
}

// A handler that raised anyway ends the parse, which then counts as refused.
template <class Step>
void Guarded(void* context, Step&& step) noexcept {
  if (StateOf(context).refused) return;
  try {
    step(EventsOf(context));
  } catch (...) {
    Refuse(context);
  }
}

void OnStart(void* context, const xmlChar* localName, const xmlChar* prefix, const xmlChar*, int, const xmlChar**,
             int attributeCount, int, const xmlChar** attributes) {
  EndText(context);
  Guarded(context, [&](XmlEvents& events) {
    events.StartElement(reinterpret_cast<const char*>(localName), prefix != nullptr,
                        StreamAttributes(attributes, attributeCount));
  });
}

void OnEnd(void* context, const xmlChar*, const xmlChar*, const xmlChar*) {
  EndText(context);
  Guarded(context, [](XmlEvents& events) { events.EndElement(); });
}

void HandText(void* context, const xmlChar* text, int length, bool cdata) {
  if (!TakeText(context, length, cdata)) return;
  Guarded(context, [&](XmlEvents& events) {
    events.Text(std::string_view(reinterpret_cast<const char*>(text), static_cast<std::size_t>(length)));
  });
}

void OnText(void* context, const xmlChar* text, int length) { HandText(context, text, length, false); }
void OnCData(void* context, const xmlChar* text, int length) { HandText(context, text, length, true); }
void OnComment(void* context, const xmlChar*) { EndText(context); }
void OnInstruction(void* context, const xmlChar*, const xmlChar*) { EndText(context); }

struct PlugFree {
  void operator()(xmlSchemaSAXPlugPtr plug) const noexcept { xmlSchemaSAXUnplug(plug); }
};
using Plug = std::unique_ptr<xmlSchemaSAXPlugStruct, PlugFree>;

// The handlers of a parse that hands its events on.
xmlSAXHandler EventHandlers() {
  xmlSAXHandler handler{};
  handler.initialized = XML_SAX2_MAGIC;
  handler.startElementNs = OnStart;
  handler.endElementNs = OnEnd;
  handler.characters = OnText;
  handler.ignorableWhitespace = OnText;
  handler.cdataBlock = OnCData;
  handler.comment = OnComment;
  handler.processingInstruction = OnInstruction;
  handler.internalSubset = RefuseDocumentType;
  return handler;
}

// A parser over |read| of |context| under the wrapper's options.
Parser MakeParser(xmlSAXHandler& handler, xmlInputReadCallback read, void* context) {
  Parser ctxt(xmlCreateIOParserCtxt(&handler, nullptr, read, nullptr, context, XML_CHAR_ENCODING_NONE));
  if (ctxt) xmlCtxtUseOptions(ctxt.get(), kParseOptions);
  return ctxt;
}

// The whole parse of |ctxt|: true when it read a well-formed document.
bool ParseWhole(const Parser& ctxt) { return xmlParseDocument(ctxt.get()) == 0 && ctxt->wellFormed; }

// The input of the parse that hands the events on, and the tee it feeds.
struct TeedInput {
  GuardedInput& input;
  InputTee& tee;
};

// The first parse's read: the guarded input, each byte also handed to the tee.
// A byte that cannot be handed on ends both parses (nothing raises into libxml2).
int ReadTeed(void* context, char* buffer, int length) noexcept {
  auto& teed = *static_cast<TeedInput*>(context);
  const int n = ReadGuarded(&teed.input, buffer, length);
  try {
    if (n > 0) teed.tee.Put(buffer, static_cast<std::size_t>(n));
  } catch (...) {
    teed.input.stopped = true;
    teed.tee.Close(false);
    return -1;
  }
  if (n <= 0) teed.tee.Close(n == 0);
  return n;
}

// The second parse's read: what the first one read.
int ReadTaken(void* context, char* buffer, int length) {
  return static_cast<int>(static_cast<InputTee*>(context)->Take(buffer, static_cast<std::size_t>(length)));
}

// The schema's verdict on what |tee| hands on, by a parse of its own that
// hands no events on: true when the bytes are a well-formed, valid document.
bool ValidateTaken(InputTee& tee, xmlSchemaPtr schema) noexcept {
  bool valid = false;
  try {
    const QuietErrors quiet;
    xmlSAXHandler handler{};
    handler.initialized = XML_SAX2_MAGIC;
    handler.internalSubset = RefuseDocumentType;
    const Parser ctxt = MakeParser(handler, ReadTaken, &tee);
    const Validator validator(ctxt ? xmlSchemaNewValidCtxt(schema) : nullptr);
    if (validator) {
      const Plug plug(xmlSchemaSAXPlug(validator.get(), &ctxt->sax, &ctxt->userData));
      valid = plug && ParseWhole(ctxt) && xmlSchemaIsValid(validator.get()) == 1;
    }
  } catch (...) {
    valid = false;
  }
  tee.StopTaking();
  return valid;
}

// The schema checked on a thread of its own, beside the parse that hands the
// events on, over the same bytes; joined however the caller leaves.
class SideValidation {
 public:
  explicit SideValidation(xmlSchemaPtr schema) : thread_([this, schema] { valid_ = ValidateTaken(tee_, schema); }) {}
  ~SideValidation() {
    if (thread_.joinable()) {
      tee_.Close(false);
      thread_.join();
    }
  }
  SideValidation(const SideValidation&) = delete;
  SideValidation& operator=(const SideValidation&) = delete;

  InputTee& tee() { return tee_; }
  // The verdict, once the input given to the tee is closed.
  bool Valid() {
    thread_.join();
    return valid_;
  }

 private:
  InputTee tee_;
  bool valid_ = false;
  std::thread thread_;
};

// Two threads when the process may run on two cores: one parse hands the events
// on while another checks the same bytes against the schema, which takes as long again.
bool Beside() {
  cpu_set_t cores;
  CPU_ZERO(&cores);
  return sched_getaffinity(0, sizeof cores, &cores) == 0 && CPU_COUNT(&cores) > 1;
}

}  // namespace

bool ParseValidated(const XmlStream& stream, int kind, XmlEvents& events, SchemaCheck check) {
  InitDom();
  const QuietErrors quiet;
  const std::vector<NamedSchema> schemas = CompileSchemas(kind);
  // The schema is plugged in before the root is seen: with one schema a root in
  // another namespace breaks it, as choosing by the root's namespace refuses it.
  if (schemas.size() != 1) throw CUAException(ua_error::kBadCairn);
  xmlSchemaPtr schema = schemas.front().schema.get();

  xmlSAXHandler handler = EventHandlers();
  GuardedInput input{stream};
  std::optional<SideValidation> side;
  if (check == SchemaCheck::kBeside && Beside()) {
    try {
      side.emplace(schema);
    } catch (const std::exception&) {
      // No thread: the schema goes into the parse itself.
    }
  }
  bool valid = false;
  if (side) {
    TeedInput teed{input, side->tee()};
    const Parser ctxt = MakeParser(handler, ReadTeed, &teed);
    if (!ctxt) return false;
    StreamState state{events, input};
    ctxt->_private = &state;
    const bool parsed = ParseWhole(ctxt);
    // A parse that ended before the input's end took all the bytes it needed, or failed.
    side->tee().Close(parsed);
    valid = side->Valid() && parsed && !state.refused;
  } else {
    const Parser ctxt = MakeParser(handler, ReadGuarded, &input);
    if (!ctxt) return false;
    StreamState state{events, input};
    ctxt->_private = &state;
    const Validator validator(xmlSchemaNewValidCtxt(schema));
    if (!validator) return false;
    const Plug plug(xmlSchemaSAXPlug(validator.get(), &ctxt->sax, &ctxt->userData));
    if (!plug) return false;
    valid = ParseWhole(ctxt) && !state.refused && xmlSchemaIsValid(validator.get()) == 1;
  }
  if (NoteGuardRefusal(input)) return false;
  return valid;
}

}  // namespace ltc
