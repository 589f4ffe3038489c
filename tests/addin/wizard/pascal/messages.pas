unit Messages;

interface

const
  WM_DESTROY = $0002;
  WM_SIZE = $0005;
  WM_PAINT = $000F;

implementation

end.
