/*
 * Builds the document from start, text and end events without keeping a tree of the whole file.
 * StartElement pushes one frame for each element, and EndElement pops it; the frame's level says
 * whether the element is caught in a small tree or passed over. Model objects are made when their
 * element starts, so that children can fill them, and are linked to their parent when it ends,
 * once its fields have been read. The first failure sets |failed_|, after which new elements are
 * passed over and no part is read.
 */
#include "xml/cairn_event_reader.h"

#include <ctime>
#include <exception>

#include "model/exceptions.h"
#include "xml/cairn_read_parts.h"

namespace ltc {
namespace {

// A name with a prefix never matches, so "x:task" is not taken for a task.
bool Named(std::string_view localName, bool prefixed, std::string_view wanted) {
  return !prefixed && localName == wanted;
}

}  // namespace

// Runs one part unless something failed before. A result of 0 and a caught exception both end up
// in |failed_|, so callers need not tell them apart.
template <class Part>
void CairnEventReader::Read(Part&& part) {
  if (failed_) return;
  try {
    if (!part()) failed_ = true;
  } catch (const CException&) {
    failed_ = true;
  } catch (const std::exception&) {
    failed_ = true;
  }
}

void CairnEventReader::Catch(CapturedTree& tree, Level level, std::string_view localName, bool prefixed,
                             const StreamAttributes& attributes) {
  tree.Open(localName, prefixed);
  for (int i = 0; i < attributes.size(); ++i)
    tree.AddAttribute(attributes.LocalName(i), attributes.Prefixed(i), attributes.RawValue(i));
  frames_.push_back({level, &tree});
}

// Unknown children of a list are passed over with all they hold, while unknown children of a
// caught element join its tree. The call also marks lists as seen, so it must run once per
// element: a second call for the same tasklist would answer kPassed.
CairnEventReader::Level CairnEventReader::ChildLevel(Level parent, std::string_view localName, bool prefixed) {
  const auto named = [&](std::string_view wanted) { return Named(localName, prefixed, wanted); };
  // Only the first list of its name counts, as the first child of a name is the one read.
  const auto first = [](bool& seen, Level level) {
    if (seen) return Level::kPassed;
    seen = true;
    return level;
  };
  switch (parent) {
    case Level::kDocument:
      return named("tasklist") ? first(sawTaskList_, Level::kTaskList) : Level::kCaptured;
    case Level::kTaskList:
      return named("task") ? Level::kTask : Level::kPassed;
    case Level::kTask:
      if (named("attachlist")) return first(sawAttachList_, Level::kAttachList);
      if (named("sourcelist")) return first(sawSourceList_, Level::kSourceList);
      return Level::kCaptured;
    case Level::kAttachList:
      return named("attach") ? Level::kItem : Level::kPassed;
    case Level::kSourceList:
      return named("source") ? Level::kSource : Level::kPassed;
    case Level::kSource:
      return named("filelist") ? Level::kFileList : Level::kCaptured;
    case Level::kFileList:
      return named("file") ? Level::kItem : Level::kCaptured;
    case Level::kPassed:
    case Level::kCaptured:
    case Level::kItem:
      break;
  }
  return Level::kPassed;
}

void CairnEventReader::StartElement(std::string_view localName, bool prefixed, const StreamAttributes& attributes) {
  if (frames_.empty()) {
    // The root: the document element, or no Cairn.
    if (!Named(localName, prefixed, "Lattice")) {
      failed_ = true;
      frames_.push_back({Level::kPassed, nullptr});
      return;
    }
    tzset();  // local times below follow the zone as it is now
    document_.browseIds.clear();
    rootTree_.Clear();
    Catch(rootTree_, Level::kDocument, localName, prefixed, attributes);
    return;
  }
  const Frame parent = frames_.back();
  if (parent.level == Level::kPassed || failed_) {
    frames_.push_back({Level::kPassed, nullptr});
    return;
  }
  if (parent.level == Level::kCaptured || parent.level == Level::kItem) {
    Catch(*parent.tree, Level::kCaptured, localName, prefixed, attributes);
    return;
  }
  Enter(ChildLevel(parent.level, localName, prefixed), localName, prefixed, attributes);
}

void CairnEventReader::Enter(Level level, std::string_view localName, bool prefixed,
                             const StreamAttributes& attributes) {
  switch (level) {
    case Level::kCaptured:
      Catch(*frames_.back().tree, level, localName, prefixed, attributes);
      return;
    case Level::kItem:
      // One tree serves all items, since an item is read as soon as it ends and elements inside it
      // go into the same tree. The file list's own tree thus does not grow with its files.
      itemTree_.Clear();
      Catch(itemTree_, level, localName, prefixed, attributes);
      return;
    case Level::kTask:
      task_ = document_.Make<Task>();
      // These flags belong to one task; left over from the task before, they would make this one's
      // lists count as repeats.
      sawAttachList_ = sawSourceList_ = false;
      taskTree_.Clear();
      Catch(taskTree_, level, localName, prefixed, attributes);
      return;
    case Level::kSourceList:
      sawSource_ = false;
      break;
    case Level::kSource:
      source_ = document_.Make<Source>();
      sawFileList_ = false;
      sourceTree_.Clear();
      Catch(sourceTree_, level, localName, prefixed, attributes);
      return;
    case Level::kFileList:
      fileList_ = document_.Make<FileList>();
      fileListTree_.Clear();
      Catch(fileListTree_, level, localName, prefixed, attributes);
      return;
    case Level::kPassed:
    case Level::kDocument:
    case Level::kTaskList:
    case Level::kAttachList:
      break;
  }
  frames_.push_back({level, nullptr});
}

void CairnEventReader::Text(std::string_view utf8) {
  // Only caught elements keep their text: no part reads the text of a list.
  if (frames_.empty()) return;
  const Frame& frame = frames_.back();
  if (frame.level == Level::kCaptured || frame.level == Level::kItem) frame.tree->AddText(utf8);
}

void CairnEventReader::EndElement() {
  if (frames_.empty()) return;
  // Copied because pop_back ends the stored frame. Popping comes before Leave, which looks at the
  // back of |frames_| to find the parent of an item.
  const Frame frame = frames_.back();
  frames_.pop_back();
  if (frame.tree) frame.tree->Close();
  Leave(frame);
}

void CairnEventReader::Leave(const Frame& frame) {
  switch (frame.level) {
    case Level::kItem:
      if (frames_.back().level == Level::kAttachList)
        Read([&] { return ReadAttachment(itemTree_.Root(), *task_, document_); });
      else
        Read([&] { return ReadFile(itemTree_.Root(), *fileList_, document_); });
      return;
    case Level::kFileList:
      sawFileList_ = true;
      Read([&] {
        if (!ReadFileListFields(fileListTree_.Root(), *fileList_)) return 0;
        source_->fileLists.push_back(fileList_);
        return 1;
      });
      return;
    case Level::kSource:
      sawSource_ = true;
      // The source joins the task only if its fields were read and it had a file list. Tasks and
      // file lists are linked in the same way, so those that fail stay out, while tasks linked
      // before a failure remain in the document.
      Read([&] {
        if (!ReadSourceFields(sourceTree_.Root(), *source_) || !sawFileList_) return 0;
        task_->sources.push_back(source_);
        return 1;
      });
      return;
    case Level::kSourceList:
      Read([&] { return sawSource_ ? 1 : 0; });
      return;
    case Level::kTask:
      Read([&] {
        if (!ReadTaskFields(taskTree_.Root(), *task_) || !sawSourceList_) return 0;
        document_.tasks.push_back(task_);
        return 1;
      });
      return;
    case Level::kDocument:
      // Set when the root ends, even after a failure, so it tells that the end was reached and not
      // that the read succeeded.
      finished_ = true;
      Read([&] { return ReadDocumentFields(rootTree_.Root(), document_) && sawTaskList_ ? 1 : 0; });
      return;
    case Level::kPassed:
    case Level::kCaptured:
    case Level::kTaskList:
    case Level::kAttachList:
      return;
  }
}

}  // namespace ltc
