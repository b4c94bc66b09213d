#pragma once
// The Cairn reader over a stream of parse events: the document element, the
// first task list with its tasks, each task's first attachment list and first
// source list, their sources, file lists, files and attachments, read into the
// document as each ends, so that only one of each is held at a time. What the
// reader takes and requires is what the parts say (xml/cairn_read_parts.h);
// the elements it does not look at (a second task list, for one) are passed by.
#include <cstddef>
#include <vector>

#include "model/uadata.h"
#include "xml/captured_element.h"
#include "xml/stream_parse.h"

namespace ltc {

class CairnEventReader : public XmlEvents {
 public:
  explicit CairnEventReader(CUAData& document) : document_(document) {}

  void StartElement(std::string_view localName, bool prefixed, const StreamAttributes& attributes) override;
  void Text(std::string_view utf8) override;
  void EndElement() override;

  // True when the document element ended and no part was missing or wrong.
  bool succeeded() const { return finished_ && !failed_; }

 private:
  enum class Level {
    kPassed,      // not read: its events go by
    kCaptured,    // inside an element caught into a tree
    kItem,        // a file or an attachment, caught whole into itemTree_
    kDocument,    // the document element, caught without its task lists
    kTaskList,
    kTask,        // caught without its lists
    kAttachList,
    kSourceList,
    kSource,      // caught without its file lists
    kFileList,    // caught without its files
  };
  struct Frame {
    Level level;
    CapturedTree* tree;  // the tree its element is caught into, if any
  };

  // Opens |localName| in |tree| with its attributes and enters it at |level|.
  void Catch(CapturedTree& tree, Level level, std::string_view localName, bool prefixed,
             const StreamAttributes& attributes);
  // The level a child of a |parent| element named so enters; kCaptured for a
  // small part of the parent's, kPassed for one the reader does not look at.
  Level ChildLevel(Level parent, std::string_view localName, bool prefixed);
  void Enter(Level level, std::string_view localName, bool prefixed, const StreamAttributes& attributes);
  void Leave(const Frame& frame);
  // Runs one part of the reader unless one has failed; a 0 or a raise fails the read.
  template <class Part>
  void Read(Part&& part);

  CUAData& document_;
  std::vector<Frame> frames_;
  CapturedTree rootTree_, taskTree_, sourceTree_, fileListTree_, itemTree_;
  Task* task_ = nullptr;
  Source* source_ = nullptr;
  FileList* fileList_ = nullptr;
  bool sawTaskList_ = false, sawAttachList_ = false, sawSourceList_ = false, sawSource_ = false,
       sawFileList_ = false;
  bool finished_ = false, failed_ = false;
};

}  // namespace ltc
