unit Windows;

interface

type
  UINT = LongWord;
  DWORD = LongWord;
  BOOL = LongBool;
  WPARAM = Longint;
  LPARAM = Longint;
  LRESULT = Longint;
  ATOM = Word;
  COLORREF = DWORD;
  HWND = type LongWord;
  HDC = type LongWord;
  HINST = type LongWord;
  HICON = type LongWord;
  HCURSOR = HICON;
  HBRUSH = type LongWord;
  HMENU = type LongWord;
  TFNWndProc = Pointer;
  PRect = ^TRect;
  TRect = record
    Left, Top, Right, Bottom: Longint;
  end;
  TPoint = record
    X, Y: Longint;
  end;
  TPaintStruct = packed record
    hdc: HDC;
    fErase: BOOL;
    rcPaint: TRect;
    fRestore: BOOL;
    fIncUpdate: BOOL;
    rgbReserved: array[0..31] of Byte;
  end;
  TMsg = packed record
    hwnd: HWND;
    message: UINT;
    wParam: WPARAM;
    lParam: LPARAM;
    time: DWORD;
    pt: TPoint;
  end;
  TWndClassEx = packed record
    cbSize: UINT;
    style: UINT;
    lpfnWndProc: TFNWndProc;
    cbClsExtra: Integer;
    cbWndExtra: Integer;
    hInstance: HINST;
    hIcon: HICON;
    hCursor: HCURSOR;
    hbrBackground: HBRUSH;
    lpszMenuName: PAnsiChar;
    lpszClassName: PAnsiChar;
    hIconSm: HICON;
  end;

const
  TRANSPARENT = 1;
  DT_CENTER = 1;
  DT_VCENTER = 4;
  DT_SINGLELINE = $20;
  WS_OVERLAPPEDWINDOW = $00CF0000;
  CW_USEDEFAULT = Integer($80000000);
  SW_SHOWNORMAL = 1;
  IDI_APPLICATION = PAnsiChar(32512);
  IDI_WINLOGO = PAnsiChar(32517);
  IDC_ARROW = PAnsiChar(32512);

procedure PostQuitMessage(nExitCode: Integer); stdcall;
function GetWindowRect(hWnd: HWND; var lpRect: TRect): BOOL; stdcall;
function BeginPaint(hWnd: HWND; var lpPaint: TPaintStruct): HDC; stdcall;
function EndPaint(hWnd: HWND; const lpPaint: TPaintStruct): BOOL; stdcall;
function SetBkMode(DC: HDC; BkMode: Integer): Integer; stdcall;
function DrawText(hDC: HDC; lpString: PAnsiChar; nCount: Integer; var lpRect: TRect; uFormat: UINT): Integer; stdcall;
function InvalidateRect(hWnd: HWND; lpRect: PRect; bErase: BOOL): BOOL; stdcall;
function DefWindowProc(hWnd: HWND; Msg: UINT; wParam: WPARAM; lParam: LPARAM): LRESULT; stdcall;
function LoadIcon(hInstance: HINST; lpIconName: PAnsiChar): HICON; stdcall;
function LoadCursor(hInstance: HINST; lpCursorName: PAnsiChar): HCURSOR; stdcall;
function CreateSolidBrush(p1: COLORREF): HBRUSH; stdcall;
function RGB(r, g, b: Byte): COLORREF;
function RegisterClassEx(const WndClass: TWndClassEx): ATOM; stdcall;
function CreateWindowEx(dwExStyle: DWORD; lpClassName: PAnsiChar; lpWindowName: PAnsiChar;
  dwStyle: DWORD; X, Y, nWidth, nHeight: Integer; hWndParent: HWND; hMenu: HMENU;
  hInstance: HINST; lpParam: Pointer): HWND; stdcall;
function ShowWindow(hWnd: HWND; nCmdShow: Integer): BOOL; stdcall;
function UpdateWindow(hWnd: HWND): BOOL; stdcall;
function GetMessage(var lpMsg: TMsg; hWnd: HWND; wMsgFilterMin, wMsgFilterMax: UINT): BOOL; stdcall;
function TranslateMessage(const lpMsg: TMsg): BOOL; stdcall;
function DispatchMessage(const lpMsg: TMsg): Longint; stdcall;

implementation

procedure PostQuitMessage(nExitCode: Integer); begin end;
function GetWindowRect(hWnd: HWND; var lpRect: TRect): BOOL; begin Result := False; end;
function BeginPaint(hWnd: HWND; var lpPaint: TPaintStruct): HDC; begin Result := 0; end;
function EndPaint(hWnd: HWND; const lpPaint: TPaintStruct): BOOL; begin Result := False; end;
function SetBkMode(DC: HDC; BkMode: Integer): Integer; begin Result := 0; end;
function DrawText(hDC: HDC; lpString: PAnsiChar; nCount: Integer; var lpRect: TRect; uFormat: UINT): Integer; begin Result := 0; end;
function InvalidateRect(hWnd: HWND; lpRect: PRect; bErase: BOOL): BOOL; begin Result := False; end;
function DefWindowProc(hWnd: HWND; Msg: UINT; wParam: WPARAM; lParam: LPARAM): LRESULT; begin Result := 0; end;
function LoadIcon(hInstance: HINST; lpIconName: PAnsiChar): HICON; begin Result := 0; end;
function LoadCursor(hInstance: HINST; lpCursorName: PAnsiChar): HCURSOR; begin Result := 0; end;
function CreateSolidBrush(p1: COLORREF): HBRUSH; begin Result := 0; end;
function RGB(r, g, b: Byte): COLORREF; begin Result := r or (g shl 8) or (b shl 16); end;
function RegisterClassEx(const WndClass: TWndClassEx): ATOM; begin Result := 0; end;
function CreateWindowEx(dwExStyle: DWORD; lpClassName: PAnsiChar; lpWindowName: PAnsiChar;
  dwStyle: DWORD; X, Y, nWidth, nHeight: Integer; hWndParent: HWND; hMenu: HMENU;
  hInstance: HINST; lpParam: Pointer): HWND; begin Result := 0; end;
function ShowWindow(hWnd: HWND; nCmdShow: Integer): BOOL; begin Result := False; end;
function UpdateWindow(hWnd: HWND): BOOL; begin Result := False; end;
function GetMessage(var lpMsg: TMsg; hWnd: HWND; wMsgFilterMin, wMsgFilterMax: UINT): BOOL; begin Result := False; end;
function TranslateMessage(const lpMsg: TMsg): BOOL; begin Result := False; end;
function DispatchMessage(const lpMsg: TMsg): Longint; begin Result := 0; end;

end.
