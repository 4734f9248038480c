! Writes a SEEP2D solution as a binary data set file, the way the outside
! program does: a version 3000 header for the 2D mesh, then two solution
! blocks (card 145, then 170, 180, 190, 200 ..., 210). The second argument
! chooses sequential records in little- or big-endian order, or a stream
! without record markers.
program solution_writer
  use iso_fortran_env, only: int8, int32, real32
  implicit none
  character(len=1024) :: path, mode
  integer :: u
  real(real32) :: v(4)

  call get_command_argument(1, path)
  call get_command_argument(2, mode)
  select case (trim(mode))
  case ('big')
    open(newunit=u, file=trim(path), form='unformatted', access='sequential', convert='big_endian', &
         status='replace')
  case ('stream')
    open(newunit=u, file=trim(path), form='unformatted', access='stream', status='replace')
  case default
    open(newunit=u, file=trim(path), form='unformatted', access='sequential', convert='little_endian', &
         status='replace')
  end select
  write(u) 3000_int32, 100_int32, 3_int32, 110_int32, 4_int32, 120_int32, 1_int32

  ! The flow rates, their steps out of time order.
  write(u) 145_int32
  write(u) 170_int32, 4_int32
  write(u) 180_int32, 1_int32
  write(u) 190_int32, 'flowrate                                '
  v = [0.5_real32, 0.25_real32, -1.0_real32, 2.0_real32]
  write(u) 200_int32, 0_int8, 1.0_real32
  write(u) v
  v = [1.5_real32, -2.0_real32, 0.0_real32, 3.0_real32]
  write(u) 200_int32, 0_int8, 0.0_real32
  write(u) v
  write(u) 210_int32

  ! The flow function, with activity flags.
  write(u) 145_int32
  write(u) 170_int32, 4_int32
  write(u) 180_int32, 1_int32
  write(u) 190_int32, 'flow function                           '
  v = [0.0_real32, 1.0_real32, 2.0_real32, 3.0_real32]
  write(u) 200_int32, 1_int8, 0.0_real32
  write(u) [1_int8]
  write(u) v
  write(u) 210_int32
  close(u)
end program solution_writer
