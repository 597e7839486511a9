// Host code for this directory lands here.
namespace vk {}
