#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/object_death_listener.h"

namespace qw {

class CAttractorDisplay;
class CCamera;
class CDistribDisplay;
class CGraphVsTimeDisplay;
class CKEPEDisplay;
class CObject;
class CParamTrace;
class CQWObject;
class CQwellDoc;
class ProxyStore;

// The entry of a document list at index, or null when the index names none.
template <class T>
T* EntryAt(const std::vector<std::unique_ptr<T>>& list, int index) {
  return index >= 0 && std::size_t(index) < list.size() ? list[std::size_t(index)].get() : nullptr;
}

// What a document owns beside its world and settings: cameras, traces, the four lists of
// data displays, the proxy store and the walls of a gas, and the file it was read from.
// It drops its references to objects that die.
struct DocumentContents : public ObjectDeathListener {
  DocumentContents();
  virtual ~DocumentContents();
  DocumentContents(const DocumentContents&) = delete;
  DocumentContents& operator=(const DocumentContents&) = delete;

  // Deletes the cameras, traces and displays and every proxy, and forgets the walls; the
  // file and the current indices stay.
  void ClearContents();
  void OnObjectDying(CQWObject* obj) override;
  // Every camera, trace and display drops its references to obj.
  void ForgetInContents(const CObject* obj);

  std::vector<std::unique_ptr<CCamera>> cameras;
  std::vector<std::unique_ptr<CParamTrace>> traces;
  std::vector<std::unique_ptr<CKEPEDisplay>> energyDisplays;
  std::vector<std::unique_ptr<CDistribDisplay>> distributionDisplays;
  std::vector<std::unique_ptr<CGraphVsTimeDisplay>> graphDisplays;
  std::vector<std::unique_ptr<CAttractorDisplay>> attractorDisplays;
  // The display in use in each list; an index may lie outside its list (the second
  // distribution bar starts at 1), so readers check it.
  int currentEnergy = 0;
  int currentDistribution = 0;
  int currentDistribution2 = 1;
  int currentGraph = 0;
  int currentAttractor = 0;
  // Never null.
  std::unique_ptr<ProxyStore> proxyStore;
  // The walls bounding a gas: low x, high x, low y, high y, low z, high z (null where absent).
  std::array<CQWObject*, 6> gasWalls{};

  // ---- The file.
  // Empty for a document that was never saved or read.
  std::string pathName;
  // The document's name when it is not its file's ("dummydoc" for a newer file).
  std::string title;
  int modified = 0;
};

}  // namespace qw
