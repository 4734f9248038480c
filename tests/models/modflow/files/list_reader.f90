! Reads a point boundary-condition package file from standard input the way
! the flow model reads one, with the FORTRAN formats of its layout, and
! prints what it read.
!
! Arguments: the package (RIV, DRN, GHB, WEL or CHD), the number of stress
! periods, and 1 for the particle tracker's form (a face column after the
! values, read as I10), else 0.
!
! Output: "MAX mx icb" (CHD: "MAX mx"), then per period "PERIOD p itmp" and
! per cell line "layer row column v1 v2 v3 iface" (values not in the
! layout print as 0).
program list_reader
  implicit none
  character(len=16) :: kind, arg
  integer :: nper, face, mx, icb, itmp, p, n, k, i, j, iface, nval
  double precision :: v(3)
  call get_command_argument(1, kind)
  call get_command_argument(2, arg)
  read (arg, *) nper
  call get_command_argument(3, arg)
  read (arg, *) face
  select case (trim(kind))
  case ('RIV')
    nval = 3
  case ('WEL')
    nval = 1
  case default
    nval = 2
  end select
  if (trim(kind) == 'CHD') then
    read (5, '(I10)') mx
    write (6, '(A,I0)') 'MAX ', mx
  else
    read (5, '(2I10)') mx, icb
    write (6, '(A,I0,1X,I0)') 'MAX ', mx, icb
  end if
  do p = 1, nper
    read (5, '(I10)') itmp
    write (6, '(A,I0,1X,I0)') 'PERIOD ', p, itmp
    do n = 1, itmp
      v = 0
      iface = 0
      if (face == 1) then
        select case (nval)
        case (3)
          read (5, '(3I10,3F10.0,I10)') k, i, j, v(1), v(2), v(3), iface
        case (2)
          read (5, '(3I10,2F10.0,I10)') k, i, j, v(1), v(2), iface
        case default
          read (5, '(3I10,F10.0,I10)') k, i, j, v(1), iface
        end select
      else
        select case (nval)
        case (3)
          read (5, '(3I10,3F10.0)') k, i, j, v(1), v(2), v(3)
        case (2)
          read (5, '(3I10,2F10.0)') k, i, j, v(1), v(2)
        case default
          read (5, '(3I10,F10.0)') k, i, j, v(1)
        end select
      end if
      write (6, '(3(I0,1X),3(ES25.17,1X),I0)') k, i, j, v(1), v(2), v(3), iface
    end do
  end do
end program list_reader
