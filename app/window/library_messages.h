#pragma once
// What the library shows outside a save (the save routes its own messages) goes to a
// message box under the program's title. Installed for the program's run.
namespace ltpk {

class UserInterface;

class LibraryMessageBoxes {
 public:
  explicit LibraryMessageBoxes(UserInterface& ui);
  ~LibraryMessageBoxes();
  LibraryMessageBoxes(const LibraryMessageBoxes&) = delete;
  LibraryMessageBoxes& operator=(const LibraryMessageBoxes&) = delete;

 private:
  static void Show(const char* cp932, void* context);
  UserInterface& ui_;
};

}  // namespace ltpk
