#include "xml/stream_parse.h"

#include <libxml/parserInternals.h>

#include <string>
#include <vector>

#include "model/exceptions.h"
#include "xml/dom_document.h"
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

}  // namespace

bool ParseValidated(const XmlStream& stream, int kind, XmlEvents& events) {
  InitDom();
  const QuietErrors quiet;
  const std::vector<NamedSchema> schemas = CompileSchemas(kind);
  // The schema is plugged in before the root is seen: with one schema a root in
  // another namespace breaks it, as choosing by the root's namespace refuses it.
  if (schemas.size() != 1) throw CUAException(ua_error::kBadCairn);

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

  GuardedInput input{stream};
  const Parser ctxt(xmlCreateIOParserCtxt(&handler, nullptr, ReadGuarded, nullptr, &input, XML_CHAR_ENCODING_NONE));
  if (!ctxt) return false;
  StreamState state{events, input};
  ctxt->_private = &state;
  xmlCtxtUseOptions(ctxt.get(), kParseOptions);
  const Validator validator(xmlSchemaNewValidCtxt(schemas.front().schema.get()));
  if (!validator) return false;
  bool valid = false;
  {
    const std::unique_ptr<xmlSchemaSAXPlugStruct, PlugFree> plug(
        xmlSchemaSAXPlug(validator.get(), &ctxt->sax, &ctxt->userData));
    if (!plug) return false;
    const int parsed = xmlParseDocument(ctxt.get());
    valid = parsed == 0 && ctxt->wellFormed && !state.refused && xmlSchemaIsValid(validator.get()) == 1;
  }
  if (NoteGuardRefusal(input)) return false;
  return valid;
}

}  // namespace ltc
