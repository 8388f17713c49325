#pragma once
// The load-time check of a machine's configuration, run once when its slot controller wakes (after
// a MachineBuilder on the same object has filled it). What would crash or misread is rejected with
// a ContentError naming the reel or the pay-table entry: an empty strip, a strip symbol id outside
// the symbol set, a pay-table cell naming a symbol that does not exist. A pay-table entry whose
// cell count differs from the reel count keeps its behaviour (it never matches) and gets one
// warning.
namespace Sorvo {

class SlotController;

void CheckMachine(const SlotController& sc);

}  // namespace Sorvo
