// The drivers' services of the model machine: the mouse driver, Virtual DMA
// Services and the expanded memory manager (with VCPI).
#include "machine/model_services.hpp"

namespace vk::model {

Regs Int33Mouse(const ServiceCall& call, Regs r) {
  if (!call.model.mouse) return r;
  const PcModel::Mouse& mouse = *call.model.mouse;
  if (r.ax == 0x0000) {
    r.ax = 0xFFFF;
    r.bx = mouse.buttons;
  } else if (r.ax == 0x0024) {
    r.bx = BcdWord(mouse.version);
    r.cx = BytePair(mouse.type, mouse.irq);
  }
  return r;
}

Regs Int4BVirtualDma(const ServiceCall& call, Regs r) {
  if (r.ax != 0x8102) return r;
  if (!call.model.vds) return Fail(r, r.ax);
  r.ax = 0x0100;  // VDS 1.0
  r.bx = *call.model.vds;
  return r;
}

Regs Int67Ems(const ServiceCall& call, Regs r) {
  if (!call.model.ems) return r;
  const PcModel::Ems& ems = *call.model.ems;
  switch (r.AH()) {
    case 0x41:
      r.ax = 0;
      r.bx = ems.frame;
      return r;
    case 0x42:
      r.ax = 0;
      r.bx = ems.free_pages;
      r.dx = ems.total_pages;
      return r;
    case 0x46:
      r.ax = static_cast<std::uint16_t>(((ems.version.major & 0x0F) << 4) |
                                        (ems.version.minor & 0x0F));
      return r;
    case 0x4B:
      r.ax = 0;
      r.bx = ems.handles;
      return r;
    case 0xDE:
      if (r.AL() != 0x00) return r;
      if (!call.model.vcpi) {
        r.SetAH(0x84);  // function not supported
        return r;
      }
      r.ax = 0;
      r.bx = BytePair(call.model.vcpi->major, call.model.vcpi->minor);
      return r;
    default:
      r.SetAH(0x84);
      return r;
  }
}

}  // namespace vk::model
